#pragma once
// A skin the player can unlock (a weapon or a shell). The shop's items implement it; the
// fighter wears it, and the finish screen, the skin progress bar and the gift screen pass it
// along.
//
// The extra data of a skin is read by kind: index -1 is the index of its shop category, and
// every other index names an authored asset (a picture, the Booster of a weapon skin):
//
//     std::optional<int> category = skin.GetAdditionalData<int>(-1);
//     std::shared_ptr<Booster> weapon = skin.GetAdditionalData<Booster>(1);

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/content/Asset.h"

namespace br {

class GameObject;
class Prefab;
class Sprite;

class ISkin {
public:
    virtual ~ISkin() = default;

    virtual void UnlockSkin(bool unlock) = 0;
    virtual std::string GetName() const = 0;
    virtual std::shared_ptr<Sprite> GetIcon() const = 0;
    // A new scene object showing the skin, out of every camera's way until its caller places
    // it; `type` names the place that shows it ("Shop").
    virtual GameObject* InstantiatePreview(const std::string& type) const = 0;
    virtual std::shared_ptr<Prefab> GetPreview() const = 0;
    virtual std::shared_ptr<Prefab> GetPrefab() const = 0;
    // int at index -1: the skin's category index (none when it is in no shop); an asset kind at
    // any other index: that asset, none when the index is past the data, its entry is null or
    // it holds another kind.
    template <class T>
    auto GetAdditionalData(int dataIndex) const {
        if constexpr (std::is_same_v<T, int>) {
            return dataIndex == -1 ? CategoryIndex() : std::optional<int>();
        } else {
            static_assert(std::is_base_of_v<DataAsset, T>, "additional data holds data assets");
            return std::dynamic_pointer_cast<T>(AdditionalAsset(dataIndex));
        }
    }

protected:
    virtual std::optional<int> CategoryIndex() const = 0;
    virtual std::shared_ptr<DataAsset> AdditionalAsset(int dataIndex) const = 0;
};

}  // namespace br
