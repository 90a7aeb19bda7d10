#pragma once
// Tween shortcuts for the parts of the UI, rendering and audio: canvas groups, images,
// materials, sliders and audio sources. Each is a template over what the part offers, so it
// works with any class that has those members; one that is an engine object becomes the
// tween's target (and the tween dies with it). A part that is not an engine object (a
// material shared between renderers) must outlive its tween, or be linked with SetLink to a
// component that does not.

#include <concepts>
#include <string>
#include <string_view>

#include "platform/tween/Tweens.h"
#include "platform/util/Color.h"

namespace br {

template <class T>
concept HasAlpha = requires(T& t, const T& c, float f) {
    { c.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(f);
};

template <class T>
concept HasColor = requires(T& t, const T& c, Color color) {
    { c.color() } -> std::convertible_to<Color>;
    t.SetColor(color);
};

template <class T>
concept HasFillAmount = requires(T& t, const T& c, float f) {
    { c.fillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(f);
};

template <class T>
concept HasMaterialProperties = requires(T& t, const T& c, std::string_view name, float f,
                                         Color color) {
    { c.GetFloat(name) } -> std::convertible_to<float>;
    t.SetFloat(name, f);
    { c.GetColor(name) } -> std::convertible_to<Color>;
    t.SetColor(name, color);
};

template <class T>
concept HasValue = requires(T& t, const T& c, float f) {
    { c.value() } -> std::convertible_to<float>;
    t.SetValue(f);
};

template <class T>
concept HasVolume = requires(T& t, const T& c, float f) {
    { c.volume() } -> std::convertible_to<float>;
    t.SetVolume(f);
};

namespace Tweens {

// The alpha of a canvas group.
template <HasAlpha T>
Tween Fade(T& group, float end, float duration) {
    T* p = &group;
    return Targeted(
        To([p] { return float(p->alpha()); }, [p](float a) { p->SetAlpha(a); }, end, duration),
        group);
}

// The alpha of an image's colour, its red, green and blue left alone.
template <HasColor T>
requires(!HasAlpha<T>) Tween Fade(T& image, float end, float duration) {
    T* p = &image;
    return Targeted(
        To([p] { return Color(p->color()).a; },
           [p](float a) { p->SetColor(Color(p->color()).WithAlpha(a)); }, end, duration),
        image);
}

template <HasColor T>
Tween ColorTo(T& image, Color end, float duration) {
    T* p = &image;
    return Targeted(
        To([p] { return Color(p->color()); }, [p](Color c) { p->SetColor(c); }, end, duration),
        image);
}

template <HasFillAmount T>
Tween FillAmount(T& image, float end, float duration) {
    T* p = &image;
    return Targeted(To([p] { return float(p->fillAmount()); },
                       [p](float f) { p->SetFillAmount(f); }, end, duration),
                    image);
}

template <HasMaterialProperties T>
Tween MaterialFloat(T& material, std::string property, float end, float duration) {
    T* p = &material;
    return Targeted(To([p, property] { return float(p->GetFloat(property)); },
                       [p, property](float f) { p->SetFloat(property, f); }, end, duration),
                    material);
}

template <HasMaterialProperties T>
Tween MaterialColor(T& material, std::string property, Color end, float duration) {
    T* p = &material;
    return Targeted(To([p, property] { return Color(p->GetColor(property)); },
                       [p, property](Color c) { p->SetColor(property, c); }, end, duration),
                    material);
}

template <HasMaterialProperties T>
Tween MaterialFade(T& material, std::string property, float end, float duration) {
    T* p = &material;
    return Targeted(To([p, property] { return Color(p->GetColor(property)).a; },
                       [p, property](float a) {
                           p->SetColor(property, Color(p->GetColor(property)).WithAlpha(a));
                       },
                       end, duration),
                    material);
}

// A slider's value; snapping keeps it on whole numbers.
template <HasValue T>
Tween SliderValue(T& slider, float end, float duration, bool snapping = false) {
    T* p = &slider;
    return Targeted(
        To([p] { return float(p->value()); }, [p](float v) { p->SetValue(v); }, end, duration)
            .SetSnapping(snapping),
        slider);
}

// An audio source's volume.
template <HasVolume T>
Tween Volume(T& source, float end, float duration) {
    T* p = &source;
    return Targeted(
        To([p] { return float(p->volume()); }, [p](float v) { p->SetVolume(v); }, end, duration),
        source);
}

}  // namespace Tweens
}  // namespace br
