#pragma once

#include "chests/ChestType.h"
#include "economy/Currency.h"
#include "engine/data/Fields.h"

#include <string>

namespace Corvel {

class CurrencyValue;

/// So much of one currency. The default is the empty amount.
struct CurrencyAmount {
    Corvel::Currency Currency = Corvel::Currency::None;
    int Quantity = 0;
    CORVEL_FIELDS(Currency, Quantity)

    static CurrencyAmount Chest(ChestType type) { return {Currency::CHEST, static_cast<int>(type)}; }

    ChestType GetChestType() const { return static_cast<ChestType>(Quantity); }
    bool IsChest() const { return Currency == Currency::CHEST; }
    /// Coins or gems.
    bool IsNormalCurrency() const { return Currency == Currency::CO || Currency == Currency::GE; }
    bool IsSkin() const;

    std::string GetSpriteString() const;
    /// The quantity and the currency's inline sprite.
    std::string ToString() const { return std::to_string(Quantity) + GetSpriteString(); }
    CurrencyValue ToCurrencyValue() const;

    CurrencyAmount operator*(int factor) const;
    bool operator==(const CurrencyAmount&) const = default;
};

} // namespace Corvel
