/*
 * Makes the runtime copies of an authored skin and answers the ISkin questions about a skin from
 * its fields. CreateRuntimeCopy stores a name in the copy, which GetName then prefers to the asset
 * path. UnlockSkin changes the ownership flag and passes an unlock on to the slot in usedSlot. A
 * preview is a new instance of skinPrefab, while GetPreview and GetPrefab hand out the prefab
 * itself. Nothing here writes to the store, so callers save.
 */
#include "progression/UIShopItem.h"

#include <filesystem>

#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/Sprite.h"
#include "platform/util/Rotation.h"
#include "progression/UIShop.h"
#include "progression/UIShopSlot.h"

namespace br {

// The player's state (usedSlot, videosWatched, switchedFromLevelToVideo) and name_ stay out of the
// table, as they are not authored.
BR_REGISTER_ASSET(UIShopItem,
                  .fields = FieldTable::Of<UIShopItem>()
                                .Add("unlocked", &UIShopItem::unlocked)
                                .Add("selectedByDefault", &UIShopItem::selectedByDefault)
                                .Add("unlockedIcon", &UIShopItem::unlockedIcon)
                                .Add("lockedIcon", &UIShopItem::lockedIcon)
                                .Add("skinPrefab", &UIShopItem::skinPrefab)
                                .Add("onlyForVideo", &UIShopItem::onlyForVideo)
                                .Add("requiredWatchedVideos", &UIShopItem::requiredWatchedVideos)
                                .Add("onlyForPassedLevel", &UIShopItem::onlyForPassedLevel)
                                .Add("requiredLevelToPass", &UIShopItem::requiredLevelToPass)
                                .Add("iconRotation", &UIShopItem::iconRotation)
                                .Add("iconScale", &UIShopItem::iconScale)
                                .Add("previewScale", &UIShopItem::previewScale)
                                .Add("weight", &UIShopItem::weight)
                                .Add("additionalData", &UIShopItem::additionalData))

std::shared_ptr<UIShopItem> UIShopItem::CreateRuntimeCopy() const {
    std::shared_ptr<UIShopItem> copy = Assets::Get().Instantiate(*this);
    // The copy has no path to derive a name from, so without this line GetName would return an
    // empty text and lookups by name would miss it.
    copy->name_ = GetName();
    return copy;
}

void UIShopItem::UnlockSkin(bool unlock) {
    unlocked = unlock;
    // Locking again changes only the flag; the slot is not told.
    if (unlock && usedSlot) usedSlot->VizualizeUnlock();
}

std::string UIShopItem::GetName() const {
    // A stored name wins. Otherwise the name is the file's stem: data/shop/Weapons/Axe.json gives
    // "Axe".
    if (!name_.empty() || path().empty()) return name_;
    return std::filesystem::path(path()).stem().string();
}

std::shared_ptr<Sprite> UIShopItem::GetIcon() const {
    return unlockedIcon;
}

// The copy starts far from everything; whoever shows it moves it into place. Its first child
// is the model, turned to face the viewer.
GameObject* UIShopItem::InstantiatePreview(const std::string& type) const {
    (void)type;
    if (!skinPrefab) return nullptr;
    GameObject* preview =
        Instantiate(*skinPrefab, glm::vec3(10000.0f), glm::quat(1, 0, 0, 0), nullptr);
    if (Transform* root = preview->transform(); root->childCount() > 0) {
        Transform* model = root->GetChild(0);
        model->SetLocalPosition(glm::vec3(0));
        model->SetLocalRotation(Euler(145, 90, 0));
        // Multiplies the prefab's own scale instead of replacing it: 2 with a previewScale of 1.5
        // gives 3.
        model->SetLocalScale(model->localScale() * previewScale);
    }
    return preview;
}

std::shared_ptr<Prefab> UIShopItem::GetPreview() const {
    return skinPrefab;
}

std::shared_ptr<Prefab> UIShopItem::GetPrefab() const {
    return skinPrefab;
}

std::optional<int> UIShopItem::CategoryIndex() const {
    return std::nullopt;
}

std::shared_ptr<DataAsset> UIShopItem::AdditionalAsset(int dataIndex) const {
    // An index outside the list gives null, and so can a valid one, since entries may be null.
    if (dataIndex < 0 || size_t(dataIndex) >= additionalData.size()) return nullptr;
    return additionalData[size_t(dataIndex)];
}

}  // namespace br
