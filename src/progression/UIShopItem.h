#pragma once
// One skin of the shop: an authored data asset under data/shop/<Category>/<Name>.json whose
// file name is its name everywhere (stored texts, selection, analytics). The shop never
// changes the authored asset: each slot shows a runtime copy (CreateRuntimeCopy), which carries
// the player's state (owned, advertisements watched, a level item turned into a video item).

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/object/TypeInfo.h"
#include "progression/ISkin.h"

namespace br {

class UIShopSlot;

// An Object as well as an asset, so that the finish screen and the gift screens can hold a
// Ref<ISkin> to a runtime copy that reads empty once the shop that owns it is gone.
class UIShopItem final : public DataAsset, public Object, public ISkin {
    BR_TYPE(UIShopItem)
public:
    bool unlocked = false;
    bool selectedByDefault = false;
    std::shared_ptr<Sprite> unlockedIcon;
    std::shared_ptr<Sprite> lockedIcon;
    std::shared_ptr<Prefab> skinPrefab;
    bool onlyForVideo = false;
    int requiredWatchedVideos = 0;
    bool onlyForPassedLevel = false;
    int requiredLevelToPass = 0;
    glm::vec3 iconRotation{0};
    float iconScale = 1;
    float previewScale = 1;
    float weight = 0;
    // Paths of assets (or nulls), read by GetAdditionalData: 0 the picture of a level item,
    // 1 the Booster of a weapon skin.
    std::vector<std::shared_ptr<DataAsset>> additionalData;

    // Runtime state, not authored.
    Ref<UIShopSlot> usedSlot;
    int videosWatched = 0;
    bool switchedFromLevelToVideo = false;

    // The copy a slot shows, named as this asset.
    std::shared_ptr<UIShopItem> CreateRuntimeCopy() const;

    void UnlockSkin(bool unlock) override;
    std::string GetName() const override;
    std::shared_ptr<Sprite> GetIcon() const override;
    GameObject* InstantiatePreview(const std::string& type) const override;
    std::shared_ptr<Prefab> GetPreview() const override;
    std::shared_ptr<Prefab> GetPrefab() const override;

protected:
    std::optional<int> CategoryIndex() const override;
    std::shared_ptr<DataAsset> AdditionalAsset(int dataIndex) const override;

private:
    std::string name_;  // of a runtime copy, whose path is empty
};

}  // namespace br
