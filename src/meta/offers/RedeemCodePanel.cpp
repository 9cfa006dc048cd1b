#include "meta/offers/RedeemCodePanel.h"

#include "appservices/haptics/HapticGroups.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/CurrencyHudOptions.h"
#include "economy/EconomyController.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/data/Strings.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "features/FeatureManager.h"
#include "meta/offers/RedeemableCodesConfig.h"
#include "sdk/ads/Placement.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/components/UIFeedback.h"
#include "ui/kit/Theme.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr std::string_view Separator = ";";
constexpr float PopScale = 0.8f;
constexpr float PopSeconds = 0.25f;
constexpr Vector3 RefusalShake{18.f, 0.f, 0.f};
constexpr float ShakeSeconds = 0.4f;

std::string Normalize(std::string_view code) {
    return Strings::ToUpper(Strings::Trim(code));
}

} // namespace

void RedeemCodePanel::Show() {
    Owner().SetActive(true);
    _replaced->SetActive(false);
    _code->SetTextWithoutNotify("");
    _code->Focus();
    _wasTyping = false;
    _status->SetTerm("Codes/Hint");
    _status->SetColor(Kit::Theme::SoftInk);
    Tween::Scale(*_panel, 1.f, PopSeconds).From(PopScale).Ease(Ease::OutBack).Unscaled();
}

void RedeemCodePanel::Hide() const {
    Owner().SetActive(false);
    _replaced->SetActive(true);
}

void RedeemCodePanel::OnUpdate() {
    // The field takes the focus as the panel opens, so its Escape is the player's way out of the panel.
    if (_wasTyping && Input::WasKeyPressed(Key::Escape)) {
        Hide();
    }
}

void RedeemCodePanel::OnLateUpdate() {
    _wasTyping = _code->HasFocus();
}

void RedeemCodePanel::Redeem() {
    const std::string typed = Normalize(_code->Text());
    const auto& codes = FeatureManager::Configuration().RedeemableCodes.Config().Codes;
    const auto match = std::ranges::find(codes, typed, [](const RedeemableCode& code) { return Normalize(code.Code); });
    if (typed.empty() || match == codes.end()) {
        Refuse("Codes/Unknown");
        return;
    }
    std::vector<std::string> used = Strings::SplitNonEmpty(VandorStorage::GetString(UsedCodesKey), Separator);
    if (std::ranges::count(used, typed) > 0) {
        Refuse("Codes/Used");
        return;
    }

    used.push_back(typed);
    VandorStorage::SetString(UsedCodesKey, Strings::Join(used, Separator));
    TrackingHelper::TrackCodeRedeemed("redeem_code_used", typed);
    CurrenciesController::AddCurrency(ServiceController::Get<EconomyController>()->GetTap(match->Tap),
                                      Placement::redeemable_code,
                                      {.HudOptions = CurrencyHudOptions::BurstParticles(_code->Owner())});
    VandorStorage::Save();
    Hide();
    RewardGranted.Raise();
}

void RedeemCodePanel::Refuse(std::string_view term) const {
    _status->SetTerm(std::string(term));
    _status->SetColor(Kit::Tones::Danger.shade);
    UIFeedback::Play(HapticGroups::UiFail, "Tap_Locked");
    Tween::CompleteAll(*_panel);
    Tween::PunchPosition(*_panel, RefusalShake, ShakeSeconds).Unscaled();
}

} // namespace Corvel
