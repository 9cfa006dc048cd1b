/*
 * Resolves ids into amounts of currency for rewards and costs. The shipped table is loaded on
 * construction; initialization then lays the configured entries over it, reads the multipliers and
 * may pay a new player the starting currencies. A lookup sanitizes the id, finds its entry and
 * evaluates it with the multiplier for that currency and direction. Configuration faults after
 * construction are logged rather than thrown, leaving the previous values in force. A debug check
 * compares the ids that features name with the table.
 */
#include "economy/EconomyController.h"

#include "appservices/DudovedSanitizer.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/EconomyBaseConfig.h"
#include "economy/EconomyMultipliersConfig.h"
#include "economy/StartingCurrenciesConfig.h"
#include "engine/data/JsonSerializer.h"
#include "features/FeatureManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Corvel {

namespace {

constexpr std::string_view UserEconomyInitialized = "UserEconomyInitialized";

using Fault = std::optional<std::string>;
using Multipliers = std::vector<EconomyMultiplier>;

// Logs the exception without throwing it, so callers carry on with a default.
void Report(std::string_view fault) {
    VandorLogger::LogException(std::runtime_error(fmt::format("[EconomyController] {}", fault)));
}

Fault FindFault(const std::optional<EconomyController::Table>& table) {
    if (!table) {
        return "Currency Amounts are null";
    }
    for (const auto& [id, config] : *table) {
        if (id.empty()) {
            return "Id is null or empty";
        }
        if (const Fault fault = config.FindFault()) {
            return *fault + " for id " + id;
        }
    }
    return std::nullopt;
}

Fault FindFault(const std::optional<Multipliers>& multipliers) {
    if (!multipliers) {
        return "Multipliers are null";
    }
    for (const EconomyMultiplier& entry : *multipliers) {
        if (entry.Currency == Currency::None) {
            return "Currency is None";
        }
        // Written as a negated comparison so that NaN is rejected too.
        if (!(entry.Multiplier > 0.f)) {
            return "Multiplier is less than or equal to 0";
        }
    }
    return std::nullopt;
}

/// All or nothing: what is malformed or invalid anywhere is reported after `complaint`, and not used.
template <class T>
std::optional<T> ReadValid(const std::string& json, std::string_view complaint) {
    // Empty text means that nothing is configured, which is no fault and is not reported.
    if (json.empty()) {
        return std::nullopt;
    }
    Fault fault;
    try {
        // Read as an optional so that a JSON null reaches `FindFault` and is reported like any
        // other fault.
        auto value = JsonSerializer::Deserialize<std::optional<T>>(json);
        fault = FindFault(value);
        if (!fault) {
            return value;
        }
    } catch (const JsonError& error) {
        fault = error.what();
    }
    Report(fmt::format("{}: {}", complaint, *fault));
    return std::nullopt;
}

// Features that do not implement `IEconomyFeature` name no ids, so `Verify` skips them. Reward and
// cost ids are joined, since both are looked up in the same table.
std::vector<std::string> IdsNamedBy(const FeatureConfig& config) {
    const auto* feature = dynamic_cast<const IEconomyFeature*>(&config);
    if (!feature) {
        return {};
    }
    std::vector<std::string> ids = feature->DebugTapIds();
    std::ranges::copy(feature->DebugSinkIds(), std::back_inserter(ids));
    return ids;
}

} // namespace

EconomyController::EconomyController() : _currencies(JsonSerializer::LoadAsset<Table>("config/economy.json")) {
    // A fault in the shipped table is fatal, because there is nothing earlier to fall back on.
    if (const Fault fault = FindFault(_currencies)) {
        throw std::runtime_error("config/economy.json: " + *fault);
    }
}

void EconomyController::OnServiceInitialize() {
    const FeatureConfiguration& features = FeatureManager::Configuration();
    // The order matters: the starting currencies are evaluated through the table and the
    // multipliers, so both must be in place before the grant.
    ApplyOverride("Base", features.EconomyBase.Config().CurrencyAmountJson);
    ApplyMultipliers(features.EconomyMultipliers.Config().MultiplierJson);
    GrantStartingCurrencies();
    VandorDebugger::TryAdd(this, "Economy");
}

void EconomyController::ApplyOverride(std::string_view name, const std::string& json) {
    const auto complaint = fmt::format("Error in currency amount configs, could not apply economy {}", name);
    for (const auto& [id, config] : ReadValid<Table>(json, complaint).value_or(Table())) {
        // Replaces the whole entry and does not merge its fields: what the override leaves out
        // takes the default and not the shipped value. Ids that the override does not mention stay
        // as they were.
        _currencies.insert_or_assign(id, config);
    }
}

void EconomyController::ApplyMultipliers(const std::string& json) {
    // A valid list replaces the old one completely; empty or faulty text keeps the old one.
    _multipliers = ReadValid<Multipliers>(json, "Error in multipliers").value_or(_multipliers);
}

bool EconomyController::InitialCurrenciesGiven() {
    return VandorStorage::GetInt(UserEconomyInitialized) == 1;
}

void EconomyController::GrantStartingCurrencies() const {
    const auto& feature = FeatureManager::Configuration().StartingCurrencies;
    // The flag and these checks cover different cases. The checks exclude players who have played
    // or own coins or gems but have no flag; the flag stops a second grant to someone who spent
    // everything before a first game was counted.
    const bool isNewPlayer = Sdk::AnalyticsStorageHelper::GetGameCount() == 0 &&
                             CurrenciesController::GetCurrency(Currency::CO) == 0 &&
                             CurrenciesController::GetCurrency(Currency::GE) == 0;
    if (!feature.IsEnabled() || InitialCurrenciesGiven() || !isNewPlayer) {
        return;
    }
    // Uses `GetAll` because an empty list is acceptable here, while `GetTaps` would log a warning.
    for (const CurrencyAmount amount : GetAll(feature.Config().TapIds, EconomyTransactionType::Tap)) {
        CurrenciesController::AddCurrency(amount, Placement::starting_currencies);
    }
    VandorStorage::SetInt(UserEconomyInitialized, 1);
}

// Evaluates anew on each call, so a `Range` entry can give a different amount every time; a caller
// that shows an amount and then grants it should keep the result. An empty id silently gives the
// empty amount, an unknown one gives it with a report.
CurrencyAmount EconomyController::GetCurrencyAmount(std::string_view id, EconomyTransactionType transactionType) const {
    if (id.empty()) {
        return {};
    }
    const std::string key = DudovedSanitizer::SanitizeDudoVedTapId(id);
    const CurrencyAmountConfig* config = _currencies.TryGet(key);
    if (!config) {
        Report("No currency amount found for id " + key);
        return {};
    }
    return config->Evaluate(MultiplierFor(config->Currency, transactionType));
}

// The first matching entry wins, so multipliers for the same currency and direction do not
// combine. Without a match the amount stays unscaled.
float EconomyController::MultiplierFor(Currency currency, EconomyTransactionType transactionType) const {
    const auto found = std::ranges::find_if(_multipliers, [&](const EconomyMultiplier& entry) {
        return entry.Currency == currency && entry.TransactionType == transactionType;
    });
    return found == _multipliers.end() ? 1.f : found->Multiplier;
}

std::vector<CurrencyAmount> EconomyController::GetTaps(std::span<const std::string> ids) const {
    if (ids.empty()) {
        VandorLogger::LogWarning("[EconomyController] currencyAmountIds is null or empty");
    }
    return GetAll(ids, EconomyTransactionType::Tap);
}

std::vector<CurrencyAmount> EconomyController::GetSinks(std::span<const std::string> ids) const {
    return GetAll(ids, EconomyTransactionType::Sink);
}

std::vector<CurrencyAmount> EconomyController::GetAll(std::span<const std::string> ids,
                                                      EconomyTransactionType transactionType) const {
    std::vector<CurrencyAmount> amounts;
    for (const std::string& id : ids) {
        // Unknown ids add an empty amount and are not skipped, so results line up with `ids` by
        // index.
        amounts.push_back(GetCurrencyAmount(id, transactionType));
    }
    return amounts;
}

// Checks the ids of every configuration slot against the table as it stands, overrides included.
// Missing ids are counted first and reported afterwards, so one named by three features gives a
// single report with "used 3 times". Empty ids are reported but do not affect the result, matching
// the lookup, which accepts them.
bool EconomyController::Verify() {
    OrderedMap<std::string, int> missing;
    for (const FeatureOverrideBinding& slot : FeatureConfiguration::Slots()) {
        for (const std::string& id : IdsNamedBy(slot.GetConfig(FeatureManager::Configuration()))) {
            if (id.empty()) {
                Report(fmt::format("Found empty id in class {}", slot.ConfigTypeName()));
            } else if (!_currencies.contains(DudovedSanitizer::SanitizeDudoVedTapId(id))) {
                ++missing[id];
            }
        }
    }
    for (const auto& [id, uses] : missing) {
        Report(fmt::format("Missing currency amount for id {}, used {} times", id, uses));
    }
    if (missing.empty()) {
        VandorLogger::Log("[EconomyCheck] All currency amounts are present");
    }
    // Set before the refresh, so that the redrawn stoplight can show the new result.
    _economyVerified = missing.empty();
    VandorDebugger::TryRefresh(this);
    return *_economyVerified;
}

void EconomyController::DrawDebuggerMenu(FieldGroup& group) {
    // Passed as a function so the light can follow later results. No value means that no check has
    // finished yet, which is kept apart from a failed one.
    const auto state = [this] {
        if (!_economyVerified) {
            return StoplightState::YellowLight;
        }
        return *_economyVerified ? StoplightState::GreenLight : StoplightState::RedLight;
    };
    group.ButtonField("Verify", [this] { Verify(); });
    group.StoplightField("savestate stoplight", state, [] {
        return StoplightLabels{"All currencies present", "Economy not verified",
                               "Some currencies are missing, check console for details"};
    });
}

} // namespace Corvel
