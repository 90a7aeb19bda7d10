#pragma once
// The league strip of the start screen. It turns the player's stage counter into a league and a
// position inside it, and draws that: one point per level of the league (finished ones filled,
// the current one pulsing), three keys earned at positions 6, 11 and 15, this league's and the
// next league's pictures, and the labels laid over a point ("BONUS" over position 6).
//
// Its two numbers drive the game: `league` picks the stage pack, and `level` kBonusLevel is the
// bonus level of every league. The game manager calls InitializeUI(currentStage) once per game
// scene; the screen manager then puts label 0 over the bonus point and may rewrite `levelText`.
//
// Hierarchy it expects: each point of `levelsPointsFill` is the fill image inside a point object
// (its parent, which the pulse scales and which the layout places), and the point objects are
// the children of `layout`.

#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace br {

class Image;
class LayoutGroup;
class RectTransform;
class Sprite;
class Text;
class Transform;

class UILeaguesProgress final : public Component {
    BR_TYPE(UILeaguesProgress)
public:
    // The position of every league that is its bonus level.
    static constexpr int kBonusLevel = 6;

    // Authored.
    std::vector<Ref<Image>> levelsPointsFill;  // point k shows position k + 1 of the league
    std::vector<Ref<Image>> keysDone;          // shown from positions 6, 11 and 15
    std::vector<Ref<RectTransform>> labels;    // templates copied over a point by ShowLabelAt
    Ref<Text> levelText;
    Ref<LayoutGroup> layout;
    std::vector<int> stagesInLeague;  // levels of league 0, 1, …; the last entry repeats
    std::shared_ptr<Sprite> currentSprite;
    std::shared_ptr<Sprite> completeSprite;
    Ref<Image> currentSkin;
    Ref<Image> nextSkin;
    std::vector<std::shared_ptr<Sprite>> stageSkins;  // one picture per league, wrapping

    // Worked out by InitializeUI.
    int loops = 0;   // how many times the league index wrapped round stageSkins
    int league = 0;  // 0-based, after wrapping
    int level = 0;   // position of the current stage in its league, 1-based
    std::vector<int> LevelNumbersInCurrentLeague;  // 0-based stage numbers of this league
    Ref<Image> currentLevelImage;                  // the point pulsing as current, or none

    void InitializeUI(int currentLevel);
    // Whether the current stage is the bonus level of its league: the one answer the stage
    // choice, the screens, the finish reward and the analytics all ask for.
    bool isBonusLevel() const { return level == kBonusLevel; }
    // Whether winning the current stage earns a key (positions 6, 11 and 15).
    bool isKeyLevel() const;
    void CalculateLeagues(int currentLevel);
    // The finished level turns complete and the next point starts pulsing.
    void ProgressTo();
    void ShowLabelAt(int labelID, int level, float yOffset);
    // The position inside its league of the 0-based stage `level`; changes nothing.
    int GetLevelInLeague(int level) const;

    void Awake() override;

private:
    // Where the 0-based stage `currentLevel` falls: its 1-based position, the size of its
    // league, and how many leagues lie before it (before any wrapping).
    struct Place {
        int position = 1;
        int leagueSize = 1;
        int leaguesBefore = 0;
    };
    Place Locate(int currentLevel) const;
    // The point at `index` and the point object around it, or null past the authored points.
    Image* Point(int index) const;
    static Transform* PointObject(const Image& point);
    // The points this league shows: its size, or fewer when fewer are authored.
    int shownPoints() const;
    // The key that point `index` earns (5, 10, 14 earn keys 0, 1, 2), or null.
    Image* KeyAt(int pointIndex) const;
    // A point that was current goes back to a finished one, standing still at scale 1.
    void StopPulse(Image& point);
    // The current point's endless yoyo: its alpha up to 1 (linear), its point object's scale up
    // to 1.1, each way in `duration`.
    void Pulse(Image& point, float duration, Ease scaleEase);

    int leagueSize_ = 0;  // levels of the current league
    Tween nextCurrent_;   // ProgressTo's delayed start of the next point's pulse
};

}  // namespace br
