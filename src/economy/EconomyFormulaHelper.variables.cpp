/*
 * Supplies the live values behind the names in a formula. A name is looked up in one table, whose
 * entry reads its counter, service or player at the moment of the call, so the same formula can
 * give a different result later. The readers that go through ServiceController count a missing
 * service as 0, while a name outside the table gives 1.
 */
#include "economy/EconomyFormulaHelper.h"

#include "core/services/ServiceController.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "meta/home/config/GemReviveConfig.h"
#include "meta/home/revive/RevivePopupController.h"
#include "meta/world/WorldEconomyController.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "skins/SkinController.h"

#include <algorithm>

namespace Corvel {

namespace {

struct FormulaVariable {
    std::string_view Name;
    // A plain function pointer, so an entry can be a named function or a lambda without captures,
    // and the table can be constexpr.
    int (*Read)();
};

int FromWorld(int (WorldEconomyController::*read)() const) {
    const auto world = ServiceController::TryGet<WorldEconomyController>();
    return world ? (*world.*read)() : 0;
}

int FromLocalPlayer(int (Player::*read)() const) {
    const auto match = ServiceController::TryGet<GameplayController>();
    // There may be no match, or a match without a local player; both read as 0.
    const Handle<Player> player = match ? match->GetLocalPlayer() : nullptr;
    return player ? (*player.*read)() : 0;
}

int UnlockedSkins(SkinShopCategories category, bool includeNonPurchasable = false) {
    const auto skins = ServiceController::TryGet<SkinController>();
    return skins ? skins->GetUnlockedSkinsCountByCategory(category, includeNonPurchasable) : 0;
}

// Common skins are counted here without the non-purchasable ones, which commonSkinsUnlocked
// includes, so the two can differ.
int ClassicSkinsOwned() {
    using enum SkinShopCategories;
    return UnlockedSkins(Common) + UnlockedSkins(Rare) + UnlockedSkins(Epic) + UnlockedSkins(Special);
}

// With two revives behind the player this gives 2, or 3 when ContextualCost is on. Without the
// service it is 0 or 1.
int ReviveCount() {
    const bool countsNextRevive = FeatureManager::Configuration().GemRevive.Config().ContextualCost;
    const auto revives = ServiceController::TryGet<RevivePopupController>();
    return (revives ? revives->ReviveCount() : 0) + (countsNextRevive ? 1 : 0);
}

// Names are matched exactly, case included. The lookup takes the first match, so a name must
// appear only once.
constexpr FormulaVariable Variables[] = {
    {"countryCount", [] { return EconomyFormulaHelper::CountryCount; }},
    {"countryLevel", [] { return EconomyFormulaHelper::CountryLevel; }},
    {"countryCapturedIndex", [] { return EconomyFormulaHelper::CountryCapturedIndex; }},
    {"classicSkinsOwned", ClassicSkinsOwned},
    {"commonSkinsUnlocked", [] { return UnlockedSkins(SkinShopCategories::Common, /*includeNonPurchasable=*/true); }},
    {"rareSkinsUnlocked", [] { return UnlockedSkins(SkinShopCategories::Rare); }},
    {"epicSkinsUnlocked", [] { return UnlockedSkins(SkinShopCategories::Epic); }},
    {"specialSkinsUnlocked", [] { return UnlockedSkins(SkinShopCategories::Special); }},
    {"killCount", [] { return FromLocalPlayer(&Player::KillCount); }},
    {"serialKillCount", [] { return FromLocalPlayer(&Player::SerialKillCount); }},
    {"reviveCount", ReviveCount},
    {"matchCount", Sdk::AnalyticsStorageHelper::GetGameCount},
    {"countryOwned", [] { return FromWorld(&WorldEconomyController::OwnedCountryCount); }},
    {"totalUpgradesDone", [] { return FromWorld(&WorldEconomyController::TotalUpgradeCount); }},
    {"hourly", EconomyFormulaHelper::HourlyYield},
};

} // namespace

double EconomyFormulaHelper::GetVariableValue(std::string_view variableName) {
    const auto* variable = std::ranges::find(Variables, variableName, &FormulaVariable::Name);
    // As a factor, an unknown name leaves a product unchanged; in a sum it adds 1.
    return variable == std::end(Variables) ? 1 : variable->Read();
}

int EconomyFormulaHelper::HourlyYield() {
    const auto world = ServiceController::TryGet<WorldEconomyController>();
    return world ? world->ClaimState().yieldPerHour.Quantity : 0;
}

} // namespace Corvel
