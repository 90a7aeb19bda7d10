#pragma once
// The chest room: nine closed chests and three keys. Each tap on a chest spends a key and opens
// it; the chest holds rubies from `chestTreasures` or, by chance and at most once per room, the
// room's best treasure, an owned weapon skin from the shop given again. When the keys run out
// the player may watch a rewarded ad on "chest_room" for three more keys, twice; after the third
// turn the room closes by itself. Its life, per turn: opening (1.5 s, taps ignored) → ready →
// three taps → options (the extra-keys button, the decline after 3 s) → next turn or closed.
//
// Activating the room's object opens it (OnEnable resets and opens). The finish screen does so
// after a win that earns a league key, and restarts the level on onChestRoomClose. Rubies are
// saved in the frame they reach the wallet, so a prize shown as won is never lost or paid twice.

#include <memory>
#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class CanvasGroup;
class FieldTable;
class ParticleSystem;
class Prefab;
class Button;
class Image;
class RectTransform;
class Sprite;
class Text;
class UIChest;
class UIPerfectButton;
class UIShopSlot;

class UIChestRoom final : public Component {
    BR_TYPE(UIChestRoom)
public:
    static constexpr int kChests = 9;
    static constexpr int kKeysPerTurn = 3;
    static constexpr int kLastTurn = 2;
    static constexpr float kReadyDelay = 1.5f;
    // From CloseChestRoom until the room has faded out.
    static constexpr float kCloseSeconds = 1.15f;

    struct ChestTreasure {
        std::string treasureName;
        std::shared_ptr<Sprite> icon;
        int count = 0;  // rubies given
        static const FieldTable& Fields();
    };

    // Authored.
    Ref<CanvasGroup> chestRoomGroup;
    Ref<CanvasGroup> choseChestGroup;
    Ref<Text> noThanksText;  // the decline button's label
    Ref<RectTransform> chestsGrid;
    std::vector<Ref<RectTransform>> keysIcons;  // each one's first child is the filled key
    Ref<Image> bestTreasureIcon;
    Ref<Image> bestRubies;
    Ref<UIPerfectButton> GetKeyAD;
    Ref<CanvasGroup> treasurePopupGroup;
    Ref<RectTransform> treasurePopup;
    Ref<Image> treasurePopupIcon;
    Ref<ParticleSystem> popupRays;
    std::vector<ChestTreasure> chestTreasures;
    std::shared_ptr<Prefab> chestPrefab;  // holds a UIChest

    // Runtime.
    bool ready = false;
    int attempt = 0;  // turn: 0, 1 or 2
    int collectedKeys = 0;
    bool bestRewardDone = false;
    std::vector<Ref<UIChest>> chests;
    Ref<UIShopSlot> bestTreasure;
    Event<> onChestRoomClose;

    void Awake() override;
    void OnEnable() override;

    void InitializeChestRoom();
    void Reset();
    void OpenChestRoom();
    void GiveTreasure(UIChest& chest);
    void ShowOptions();
    void ClosePopup();
    void AddKeys_Watch();
    void AddKeys_Callback(bool success);
    void CloseChestRoom();

    // The names the best treasure is never drawn from.
    static const std::vector<std::string>& BestTreasureBans();
    // Whether the extra-keys offer is up and waiting for the player.
    bool offeringKeys() const { return offering_; }
    bool adRequested() const { return adRequested_; }
    bool closing() const { return closing_; }
    // The decline button, found from its label.
    Button* noThanksButton() const;
    Button* keysAdButton() const;

private:
    void SubscribeButtons();
    void ChooseBestTreasure();
    bool BestTreasureDue() const;
    void GiveBestTreasure(UIChest& chest);
    void GiveRubies(UIChest& chest);
    void PayRubies(Ref<UIChest> chest, int count);
    void ShowPopup();
    void SpendKey();
    void FillKeys(float firstDelay);

    bool subscribed_ = false;
    bool offering_ = false;
    bool adRequested_ = false;
    bool closing_ = false;
};

}  // namespace br
