#pragma once
// The banner: a strip along the bottom of the window, the full width and 50 units high, in
// the background colour the game asks for, with a small "Ad" badge and a line of text once an
// ad has filled it. A press on a filled strip is a click on the ad.

#include <functional>
#include <memory>

#include "platform/object/Ref.h"
#include "platform/util/Color.h"

namespace br {

class GameObject;
class Image;

class BannerStrip final {
public:
    static constexpr float kHeight = 50;

    explicit BannerStrip(std::function<void()> onClick);
    ~BannerStrip();
    BannerStrip(const BannerStrip&) = delete;
    BannerStrip& operator=(const BannerStrip&) = delete;

    bool alive() const;
    bool shown() const;
    GameObject* strip() const { return strip_.get(); }

    void SetColor(Color color);
    // Filled: the badge and the text are there and a press clicks the ad.
    void SetFilled(bool filled);
    bool filled() const { return *filled_; }
    void SetShown(bool shown);

private:
    Ref<GameObject> root_;
    Ref<GameObject> strip_;
    Ref<Image> background_;
    Ref<GameObject> content_;
    std::shared_ptr<bool> filled_ = std::make_shared<bool>(false);
};

}  // namespace br
