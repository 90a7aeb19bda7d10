#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include "core/GameModules.h"
#include "core/GameStatics.h"
#include "platform/scene/SceneManager.h"
#include "platform/util/Log.h"

namespace br {

TestWorld::TestWorld(Options options) {
    ResetGameStatics();
    Log::SetEchoToStderr(false);
    EngineOptions e;
    e.assetsRoot = options.assets;
    e.seed = 1234;
    e.dataDir = options.dataDir;
    engine_ = std::make_unique<Engine>(e);
    if (options.boot) {
        auto booted = engine_->Boot();
        EXPECT_TRUE(booted.ok()) << (booted.ok() ? "" : booted.error());
    }
    // Content refers to models, images and sounds; the systems' set-up teaches the store to
    // read them, and a world without systems still loads them, without the devices.
    if (options.systems)
        GameModules::Install(*engine_);
    else
        GameModules::RegisterContentLoaders(engine_->assets());
}

TestWorld::~TestWorld() {
    engine_.reset();
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_->Step();
}

void TestWorld::StepSeconds(double seconds) {
    // Summing 1/60 s frames can land a hair short of the end, and the small margin keeps that from
    // costing an extra frame: 0.5 s takes 30 frames, not 31.
    const double end = Time::unscaledTime + seconds - 1e-9;
    while (Time::unscaledTime < end)
        engine_->Step();
}

void TestWorld::LoadScene(const std::string& name) {
    SceneManager::LoadScene(name);
    // The scene is activated during this frame, so the error can be read only after it.
    Step();
    EXPECT_TRUE(engine_->scenes().lastError().empty()) << engine_->scenes().lastError();
}

std::filesystem::path TestWorld::Fixture(const std::string& relative) {
    return std::filesystem::path(BR_TEST_FIXTURES) / relative;
}

}  // namespace br
