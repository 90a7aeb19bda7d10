#include "progression/UIShopItem.h"

#include <filesystem>

#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/Register.h"
#include "platform/ui/Sprite.h"

namespace br {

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
    copy->name_ = GetName();
    return copy;
}

void UIShopItem::UnlockSkin(bool unlock) {
    unlocked = unlock;
}

std::string UIShopItem::GetName() const {
    if (!name_.empty() || path().empty()) return name_;
    return std::filesystem::path(path()).stem().string();
}

std::shared_ptr<Sprite> UIShopItem::GetIcon() const {
    return unlockedIcon;
}

GameObject* UIShopItem::InstantiatePreview(const std::string& type) const {
    (void)type;
    return nullptr;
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
    if (dataIndex < 0 || size_t(dataIndex) >= additionalData.size()) return nullptr;
    return additionalData[size_t(dataIndex)];
}

}  // namespace br
