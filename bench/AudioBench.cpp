// The cost of sound and input in a frame: syncing every voice of a busy scene with OpenAL,
// reading a WAV file, and turning a frame's worth of pointer events into input state.

#include <benchmark/benchmark.h>

#include <cmath>

#include "FrameBudget.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/object/GameObject.h"

namespace br {
namespace {

// Every voice busy: a source per voice, each looping a clip through the null output.
void AudioSyncOfAFullVoicePool(benchmark::State& state) {
    Engine engine({});
    AudioSystem& audio = AudioSystem::Install(engine);
    std::vector<int16_t> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(8000 * std::sin(0.1 * double(i)));
    auto clip = AudioClip::FromSamples("tone", 1, 22050, std::move(tone));
    for (int i = 0; i < AudioSystem::kMaxVoices; ++i) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->Play();
    }
    for (auto _ : state)
        audio.EndFrame();
    state.counters["voices"] = double(audio.playingVoices());
    ReportFrameShare(state);
}
BENCHMARK(AudioSyncOfAFullVoicePool)->Unit(benchmark::kMicrosecond);

// The longest file the game ships: the win music.
void ReadTheWinMusic(benchmark::State& state) {
    const auto file = std::filesystem::path(BR_SOURCE_ASSETS) / "sounds/win.wav";
    for (auto _ : state)
        benchmark::DoNotOptimize(AudioClip::Load(file));
}
BENCHMARK(ReadTheWinMusic)->Unit(benchmark::kMicrosecond);

// A finger dragging fast: many moves and a press and release every frame.
void InputFrameOfADrag(benchmark::State& state) {
    InputSystem input;
    for (auto _ : state) {
        input.Push(PointerEvent{PointerEvent::Kind::Down, {10, 10}, true, 1});
        for (int i = 0; i < 32; ++i)
            input.Push(PointerEvent{PointerEvent::Kind::Move, {float(i), 10}, true, 1});
        input.BeginFrame();
        input.Push(PointerEvent{PointerEvent::Kind::Up, {40, 10}, true, 1});
        input.BeginFrame();
    }
    ReportFrameShare(state);
}
BENCHMARK(InputFrameOfADrag)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace br
