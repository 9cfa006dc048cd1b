#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "economy/CurrencyAmountConfig.h"
#include "engine/data/OrderedMap.h"
#include "engine/object/Object.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// Works out every reward ("tap") and cost ("sink") from its id, and gives a new player the starting currencies.
class EconomyController final : public Object, public IService, public IDebuggable {
public:
    using Table = OrderedMap<std::string, CurrencyAmountConfig>;

    /// With the table of assets/config/economy.json.
    EconomyController();

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// The empty amount for an empty id, and for an unknown one, which is logged.
    CurrencyAmount GetCurrencyAmount(std::string_view id, EconomyTransactionType transactionType) const;
    CurrencyAmount GetTap(std::string_view id) const { return GetCurrencyAmount(id, EconomyTransactionType::Tap); }
    CurrencyAmount GetSink(std::string_view id) const { return GetCurrencyAmount(id, EconomyTransactionType::Sink); }
    std::vector<CurrencyAmount> GetTaps(std::span<const std::string> ids) const;
    std::vector<CurrencyAmount> GetSinks(std::span<const std::string> ids) const;

    static bool CheckIfCurrencyIsSkin(Currency currency) { return CurrencyAmount{currency}.IsSkin(); }
    static bool InitialCurrenciesGiven();

    /// Whether the table has every id that a feature's configuration names. It logs those that it lacks.
    bool Verify();

private:
    void ApplyOverride(std::string_view name, const std::string& json);
    void ApplyMultipliers(const std::string& json);
    void GrantStartingCurrencies() const;
    float MultiplierFor(Currency currency, EconomyTransactionType transactionType) const;
    std::vector<CurrencyAmount> GetAll(std::span<const std::string> ids, EconomyTransactionType transactionType) const;

    Table _currencies;
    std::vector<EconomyMultiplier> _multipliers;
    /// Empty until `Verify` has run.
    std::optional<bool> _economyVerified;
};

} // namespace Corvel
