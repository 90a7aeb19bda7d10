#pragma once
// The wallet as the shop and the upgrades see it: read, add, take.

namespace br {

enum class MoneyType { MainCurrency, SecondoryCurrency };

class ICurrency {
public:
    virtual ~ICurrency() = default;
    virtual int GetMoneys(bool sessionMoneys, MoneyType type) const = 0;
    virtual void AddMoneys(int value, MoneyType type, float animateTime) = 0;
    virtual void RemoveMoneys(int value, MoneyType type, float animateTime) = 0;
};

}  // namespace br
