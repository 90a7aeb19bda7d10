/*
 * Computes an upgrade's value, next price and top level from its current level, by rates or by a
 * grade list as autoPrice selects. Nothing here changes the level: UpgradesUI loads, raises and
 * stores it. GetPrice depends on isMaxed, which compares the level with GetMaxLevel.
 */
#include "progression/Upgrade.h"

#include <algorithm>
#include <filesystem>

#include "platform/object/Register.h"

namespace br {

const FieldTable& Upgrade::Grade::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<Grade>().Add("value", &Grade::value).Add("price", &Grade::price);
    return *table;
}

BR_REGISTER_ASSET(Upgrade, .fields = FieldTable::Of<Upgrade>()
                                         .Add("description", &Upgrade::description)
                                         .Add("currentLevel", &Upgrade::currentLevel)
                                         .Add("baseValue", &Upgrade::baseValue)
                                         .Add("autoPrice", &Upgrade::autoPrice)
                                         .Add("valuePerGrade", &Upgrade::valuePerGrade)
                                         .Add("gradePrice", &Upgrade::gradePrice)
                                         .Add("maxLevel", &Upgrade::maxLevel)
                                         .Add("grades", &Upgrade::grades)
                                         .Check("maxLevel",
                                                [](const Upgrade& u) -> std::optional<std::string> {
                                                    if (!u.autoPrice || u.maxLevel >= 1)
                                                        return std::nullopt;
                                                    return "a top level of 1 or more";
                                                })
                                         .Check("grades",
                                                [](const Upgrade& u) -> std::optional<std::string> {
                                                    if (u.autoPrice || !u.grades.empty())
                                                        return std::nullopt;
                                                    return "at least one grade when autoPrice is "
                                                           "false";
                                                }))

std::string Upgrade::name() const {
    // UpgradesUI builds the storage key from this name, so renaming the asset file leaves the
    // stored level behind under the old key.
    return std::filesystem::path(path()).stem().string();
}

float Upgrade::GetUpgradeValue() const {
    const int level = std::max(currentLevel, 0);
    if (autoPrice) return baseValue + valuePerGrade * float(level);
    if (grades.empty()) return baseValue;
    // With 3 grades, level 3 has no entry of its own and reads index 2. The value is multiplied by
    // the level, not summed over the grades passed.
    const Grade& grade = grades[std::min(size_t(level), grades.size() - 1)];
    return baseValue + grade.value * float(level);
}

float Upgrade::GetPrice() const {
    // A maxed grade list has no entry at this level, so the test comes before the index. Callers
    // must test for the top level themselves, as a price of 0 looks affordable.
    if (isMaxed()) return 0;
    const int level = std::max(currentLevel, 0);
    // With gradePrice 100 the first level costs 100, and the third, bought at level 2, costs 300.
    if (autoPrice) return gradePrice * float(level + 1);
    return grades[size_t(level)].price;
}

int Upgrade::GetMaxLevel() const {
    return autoPrice ? maxLevel : int(grades.size());
}

}  // namespace br
