/*
 * Checks a typed promotion code against the remote configuration and pays its reward. An unknown
 * code is refused first, then one that is already on the stored list of used codes. A code that
 * passes goes onto that list before its reward is added; then the storage is saved, the panel
 * hides and RewardGranted is raised.
 */
#include "meta/offers/RedeemCodePanel.h"

#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/CurrencyHudOptions.h"
#include "economy/EconomyController.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/data/Strings.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "meta/offers/RedeemableCodesConfig.h"
#include "sdk/ads/Placement.h"
#include "sdk/analytics/TrackingHelper.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr std::string_view Separator = ";";

// Makes " abc1 " and "ABC1" the same code. Both the typed text and the configured codes pass
// through here, so neither case nor outer spaces matter in the configuration.
std::string Normalize(std::string_view code) {
    return Strings::ToUpper(Strings::Trim(code));
}

} // namespace

void RedeemCodePanel::Show() {
    ShowPanel("Codes/Hint");
    // Sets the button from the text that the field holds now, without waiting for the first
    // change.
    OnCodeChanged(Field().Text());
}

void RedeemCodePanel::OnCodeChanged(const std::string& text) {
    _redeem->SetInteractable(!Normalize(text).empty());
}

void RedeemCodePanel::Redeem() {
    const std::string typed = Normalize(Field().Text());
    if (typed.empty()) {
        return;
    }
    const auto& codes = FeatureManager::Configuration().RedeemableCodes.Config().Codes;
    const auto match = std::ranges::find(codes, typed, [](const RedeemableCode& code) { return Normalize(code.Code); });
    if (match == codes.end()) {
        Refuse("Codes/Unknown");
        return;
    }
    std::vector<std::string> used = Strings::SplitNonEmpty(VandorStorage::GetString(UsedCodesKey), Separator);
    if (std::ranges::count(used, typed) > 0) {
        Refuse("Codes/Used");
        return;
    }

    // The normalized form is stored, which lets the check above compare exactly: redeeming "c3"
    // after "A1;B2" stores "A1;B2;C3", and "C3" is then refused.
    used.push_back(typed);
    VandorStorage::SetString(UsedCodesKey, Strings::Join(used, Separator));
    TrackingHelper::TrackCodeRedeemed("redeem_code_used", typed);
    CurrenciesController::AddCurrency(ServiceController::Get<EconomyController>()->GetTap(match->Tap),
                                      Placement::redeemable_code,
                                      {.HudOptions = CurrencyHudOptions::BurstParticles(Field().Owner())});
    VandorStorage::Save();
    Hide();
    RewardGranted.Raise();
}

} // namespace Corvel
