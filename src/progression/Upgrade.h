#pragma once
// One upgrade of the upgrades screen, bought in levels. Its asset name is its identity: the
// key its level is stored under and the name the weapon handler asks for ("Attack_speed").
// Value and price follow either two rates (autoPrice) or a list of grades, one per level:
//
//              autoPrice                        grades
//   value      baseValue + valuePerGrade × L    baseValue + grades[L].value × L
//   price      gradePrice × (L + 1)             grades[L].price
//   top level  maxLevel                         number of grades
//
// At the top level of a grade list there is no grade L; the value uses the last grade's.

#include <string>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/FieldCodec.h"

namespace br {

class Upgrade final : public DataAsset {
    BR_TYPE(Upgrade)
public:
    struct Grade {
        float value = 0;
        float price = 0;
        static const FieldTable& Fields();
    };

    std::string description;
    int currentLevel = 0;  // levels bought so far; stored, not authored
    float baseValue = 1;   // the value at level 0
    bool autoPrice = true;
    float valuePerGrade = 0;
    float gradePrice = 0;
    int maxLevel = 0;
    std::vector<Grade> grades;

    // The file's name without its folder and extension ("Attack_speed").
    std::string name() const;
    float GetUpgradeValue() const;
    // The price of the next level; 0 once the upgrade is at its top level.
    float GetPrice() const;
    int GetMaxLevel() const;
    bool isMaxed() const { return currentLevel >= GetMaxLevel(); }
};

}  // namespace br
