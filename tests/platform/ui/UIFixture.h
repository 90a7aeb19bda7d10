#pragma once
// An engine with the interface system, a 540×960 window and a pointer the test moves by hand.

#include <gtest/gtest.h>

#include <string>

#include "platform/app/Engine.h"
#include "platform/app/Screen.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/util/Log.h"

namespace br {

class UIFixture : public ::testing::Test {
protected:
    UIFixture() {
        Log::SetEchoToStderr(false);
        Screen::width = 540;
        Screen::height = 960;
    }
    ~UIFixture() override {
        Screen::width = 540;
        Screen::height = 960;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Step();
    }

    // A screen overlay scaled from the 540×960 reference.
    Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* o = GameObject::Create(name);
        auto* canvas = o->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        o->AddComponent<CanvasScaler>();
        canvas->rectTransform()->sizeDelta = glm::vec2(540, 960);
        Canvas::ForceUpdateCanvases();
        return *canvas;
    }

    // An element of `size` whose centre sits `center` from its parent's centre.
    RectTransform& MakeRect(Component& parent, const std::string& name, glm::vec2 center,
                            glm::vec2 size) {
        GameObject* o = GameObject::Create(name, parent.transform());
        RectTransform& r = RectTransform::On(*o);
        r.anchoredPosition = center;
        r.sizeDelta = size;
        return r;
    }

    Image& MakeImage(Component& parent, const std::string& name, glm::vec2 center, glm::vec2 size) {
        return *MakeRect(parent, name, center, size).gameObject()->AddComponent<Image>();
    }

    // Screen points are pixels from the bottom left: the middle of a 540×960 window is (270, 480).
    void Press(glm::vec2 at) {
        ui.FeedPointer({at, true, true, false});
        Step();
    }
    void Move(glm::vec2 to) {
        ui.FeedPointer({to, false, true, false});
        Step();
    }
    void Release(glm::vec2 at) {
        ui.FeedPointer({at, false, false, true});
        Step();
    }
    void Tap(glm::vec2 at) {
        Press(at);
        Release(at);
    }

    Engine engine{EngineOptions{}};
    UISystem& ui = UISystem::Install(engine);
};

}  // namespace br
