#pragma once
// The kinds an enemy can be, shared by the tuning asset (which keeps one preset per kind) and
// the enemy itself (Enemy::EnemyType and friends name these).

#include <array>

#include "platform/content/FieldCodec.h"

namespace br {

enum class EnemyType { classic, big, bonus, notEnemy };
enum class EnemyAnimationType { Run, Walk };
enum class EnemyMainHand { Right, Left };

template <>
struct EnumNames<EnemyType> {
    static constexpr std::array names{"classic", "big", "bonus", "notEnemy"};
};
template <>
struct EnumNames<EnemyAnimationType> {
    static constexpr std::array names{"Run", "Walk"};
};
template <>
struct EnumNames<EnemyMainHand> {
    static constexpr std::array names{"Right", "Left"};
};

}  // namespace br
