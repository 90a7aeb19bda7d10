// The tween system's cost per frame at the load the game plans for: 1,500 tweens and 300
// sequences running at once. Reports the share of the 16.7 ms frame ("frame%") and of the
// tween system's own budget of 0.3 ms ("budget%").

#include <benchmark/benchmark.h>

#include <vector>

#include "FrameBudget.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace br {
namespace {

constexpr int kTweens = 1500;
constexpr int kSequences = 300;
constexpr float kFrame = 1.0f / 60;

void ReportBudgetShare(benchmark::State& state) {
    ReportFrameShare(state);
    // (seconds per iteration) / 0.3 ms * 100, the same way as the frame share.
    state.counters["budget%"] =
        benchmark::Counter(double(state.iterations()) * 0.0003 / 100,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const Ease kEases[] = {Ease::OutQuad,    Ease::InOutSine, Ease::OutBack,
                       Ease::OutElastic, Ease::OutBounce, Ease::Linear};

// Endless loops keep every tween running, so each frame does the same work. Of the 1,500
// tweens, 600 play inside the 300 sequences (two each, with an interval and a callback).
void ValueTweens(benchmark::State& state) {
    TweenSystem tweens(kTweens, kSequences);
    std::vector<float> floats(kTweens);
    std::vector<glm::vec3> vectors(kTweens);
    int callbacks = 0;
    const int loose = kTweens - 2 * kSequences;
    for (int i = 0; i < loose; ++i) {
        float* f = &floats[size_t(i)];
        glm::vec3* v = &vectors[size_t(i)];
        Tween t = i % 2 ? Tweens::To([f] { return *f; }, [f](float x) { *f = x; }, 1.0f, 1 + i % 3)
                        : Tweens::To([v] { return *v; }, [v](glm::vec3 x) { *v = x; },
                                     glm::vec3(1, 2, 3), 1 + i % 3);
        t.SetEase(kEases[i % 6]).SetLoops(-1, LoopType::Yoyo);
    }
    for (int s = 0; s < kSequences; ++s) {
        float* f = &floats[size_t(loose + 2 * s)];
        glm::vec3* v = &vectors[size_t(loose + 2 * s + 1)];
        Tweens::NewSequence()
            .Append(Tweens::To([f] { return *f; }, [f](float x) { *f = x; }, 1.0f, 0.5f))
            .Join(Tweens::To([v] { return *v; }, [v](glm::vec3 x) { *v = x; }, glm::vec3(1), 0.8f))
            .AppendInterval(0.2f)
            .AppendCallback([&callbacks] { ++callbacks; })
            .SetLoops(-1);
    }
    tweens.Update(TweenUpdate::Normal, kFrame, kFrame);
    for (auto _ : state)
        tweens.Update(TweenUpdate::Normal, kFrame, kFrame);
    benchmark::DoNotOptimize(floats.data());
    benchmark::DoNotOptimize(callbacks);
    ReportBudgetShare(state);
}
BENCHMARK(ValueTweens)->Unit(benchmark::kMicrosecond);

// The same load on transforms, as the game has it: moves, turns, scales and paths of objects,
// each write invalidating a transform.
void TransformTweens(benchmark::State& state) {
    Engine engine({});
    TweenSystem tweens(kTweens, kSequences);
    const int loose = kTweens - 2 * kSequences;
    for (int i = 0; i < loose; ++i) {
        Transform& t = *GameObject::Create("o")->transform();
        Tween tween = i % 4 == 0 ? Tweens::Move(t, glm::vec3(float(i % 7), 1, 2), 1)
                      : i % 4 == 1
                          ? Tweens::Rotate(t, glm::vec3(0, 360, 0), 2, RotateMode::FastBeyond360)
                      : i % 4 == 2 ? Tweens::Scale(t, 1.5f, 0.5f)
                                   : Tweens::Path(t, {{0, 0, 4}, {4, 0, 4}, {4, 0, 0}}, 3,
                                                  PathType::CatmullRom, PathMode::Full3D);
        tween.SetEase(kEases[i % 6]).SetLoops(-1, LoopType::Yoyo);
    }
    for (int s = 0; s < kSequences; ++s) {
        Transform& t = *GameObject::Create("s")->transform();
        Tweens::NewSequence()
            .Append(Tweens::LocalMove(t, glm::vec3(0, 2, 0), 0.5f))
            .Join(Tweens::PunchScale(t, glm::vec3(0.2f), 0.5f))
            .AppendInterval(0.2f)
            .AppendCallback([] {})
            .SetLoops(-1);
    }
    tweens.Update(TweenUpdate::Normal, kFrame, kFrame);
    for (auto _ : state)
        tweens.Update(TweenUpdate::Normal, kFrame, kFrame);
    ReportBudgetShare(state);
}
BENCHMARK(TransformTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace br
