#pragma once
// An engine with a real OpenGL context from SDL's offscreen driver (no display needed) and
// the render system drawing into it, at a small portrait size. A context that cannot be made
// fails the test that asked for it, loudly: a render test that skips proves nothing.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <memory>
#include <string>

#include "platform/app/Screen.h"
#include "platform/app/Window.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GLBackend.h"
#include "support/TestWorld.h"

namespace br {

class RenderWorld {
public:
    // `options`: the engine under the renderer (the whole game's systems for a game scene).
    explicit RenderWorld(int width = 180, int height = 320, int msaa = 0,
                         TestWorld::Options options = {.boot = false})
        : savedWidth_(Screen::width), savedHeight_(Screen::height) {
        auto w = Window::Create({.width = width, .height = height, .offscreen = true});
        if (!w) {
            ADD_FAILURE() << "no offscreen OpenGL context: " << w.error();
            return;
        }
        window_ = std::move(w.value());
        PinDriver();
        world_ = std::make_unique<TestWorld>(std::move(options));
        auto gl = GLBackend::Create({.msaaSamples = msaa});
        if (!gl) {
            ADD_FAILURE() << "no OpenGL backend: " << gl.error();
            return;
        }
        backend_ = gl.value().get();
        world_->engine().AddSystem(std::make_unique<RenderSystem>(std::move(gl.value())));
        Screen::width = window_->drawableSize().x;
        Screen::height = window_->drawableSize().y;
    }
    ~RenderWorld() {
        world_.reset();  // the GL objects go while the context is still there
        window_.reset();
        Screen::width = savedWidth_;
        Screen::height = savedHeight_;
    }

    bool ready() const { return backend_ != nullptr; }
    Window& window() { return *window_; }
    TestWorld& world() { return *world_; }
    RenderSystem& render() { return RenderSystem::Get(); }

    // Steps one frame (which draws it) and reads it back.
    std::shared_ptr<Texture> Frame() {
        world_->Step();
        auto pixels = backend_->ReadPixels();
        EXPECT_TRUE(pixels.ok()) << (pixels.ok() ? "" : pixels.error());
        return pixels.ok() ? pixels.value() : nullptr;
    }

    // The colour at a pixel counted from the bottom left, as screen points are.
    static Color At(const Texture& t, int x, int yFromBottom) {
        const int y = t.height() - 1 - yFromBottom;
        const uint8_t* p = &t.pixels()[size_t(y * t.width() + x) * 4];
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
    }
    static bool Near(Color a, Color b, float tolerance = 0.08f) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

private:
    // Mesa keeps a little memory for the life of the process and the GL driver is unloaded at
    // exit, before the leak checker of the sanitizer build looks: what the driver still holds
    // would show as our leak. Keeping the driver loaded to the end lets the checker see it as
    // the driver's; a leak of ours is reported as before.
    static void PinDriver() {
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                const std::string name = info->dlpi_name ? info->dlpi_name : "";
                if (name.find("_dri.so") != std::string::npos ||
                    name.find("libgallium") != std::string::npos)
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
    }

    int savedWidth_, savedHeight_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<TestWorld> world_;
    GLBackend* backend_ = nullptr;
};

}  // namespace br
