/*
 * Builds ad interface pieces in code. Create makes the hidden root canvas, Element places a
 * rectangle under a parent, and Box and Label put a shape or text on an object made that way;
 * MakeButton combines them into a finished button. The returned references are not owned by the
 * caller: the objects belong to their scene.
 */
#include "platform/services/AdCanvas.h"

#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace br {
namespace {
constexpr Color kOutline{0.06f, 0.09f, 0.2f, 1};
}

GameObject& AdCanvas::Create(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = sortingOrder;
    root->AddComponent<CanvasScaler>();
    SceneManager::DontDestroyOnLoad(*root);
    root->SetActive(false);
    return *root;
}

GameObject& AdCanvas::Element(Transform& parent, const std::string& name, glm::vec2 anchorMin,
                              glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
    GameObject* o = GameObject::Create(name, &parent);
    RectTransform& r = RectTransform::On(*o);
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return *o;
}

Image& AdCanvas::Box(GameObject& on, Color color, float cornerRadius, bool catchesPointer) {
    auto* image = on.AddComponent<Image>();
    image->SetColor(color);
    // A radius of 0 or less selects the plain rectangle. Callers wanting another shape, such as a
    // circle, set it on the returned image.
    image->shape = cornerRadius > 0 ? Image::Shape::RoundedRect : Image::Shape::Rectangle;
    image->cornerRadius = cornerRadius;
    image->raycastTarget = catchesPointer;
    return *image;
}

Text& AdCanvas::Label(GameObject& on, const std::string& text, float fontSize, Color color,
                      bool bold, TextAnchor alignment) {
    auto* label = on.AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->SetColor(color);
    label->bold = bold;
    label->alignment = alignment;
    // Text lets the pointer through, so a press on a button's label reaches the shape behind it.
    label->raycastTarget = false;
    if (bold) {
        label->outlineWidth = 2;
        label->outlineColor = kOutline;
    }
    return *label;
}

Button& AdCanvas::MakeButton(Transform& parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, Color color,
                             const std::string& label, Color labelColor) {
    GameObject& o = Element(parent, name, anchor, anchor, position, size);
    // Half the height as radius rounds the ends fully: a button 64 high gets a radius of 32. This
    // shape is also what catches the press.
    Image& shape = Box(o, color, size.y / 2, true);
    shape.shadowColor = Color(0, 0, 0, 0.35f);
    // Anchors from 0 to 1 with no size delta stretch the label over the whole button.
    GameObject& text = Element(*o.transform(), "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Text& t = Label(text, label, size.y * 0.42f, labelColor, true);
    // Label gives bold text an outline of 2; it is taken off again here, and the text stays on one
    // line at 0.42 of the button's height.
    t.outlineWidth = 0;
    t.wrap = false;
    return *o.AddComponent<Button>();
}

}  // namespace br
