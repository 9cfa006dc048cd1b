/*
 * Counts shared invitations and grants one reward when the fifth is reached. OpenShareSheet leads
 * to AddInviteSentCount, which updates the open popup, claims if the goal is met and then saves
 * the model. A claim hands over a chest, a skin or currency at once and leaves the reveal to
 * delayed calls. The claimed flag in the model closes the way to further prompts, shares and
 * rewards. Separately, finished games are counted until the popup has been offered automatically.
 */
#include "meta/home/invite/FakeInviteController.h"

#include "chests/ChestsController.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/CurrencyHudOptions.h"
#include "economy/EconomyController.h"
#include "engine/data/Strings.h"
#include "engine/math/Vector.h"
#include "engine/platform/ShareSheet.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "features/FeatureManager.h"
#include "meta/home/config/FakeInviteConfig.h"
#include "meta/home/invite/FakeInvitePopupView.h"
#include "sdk/ads/Placement.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "skins/SkinNotificationController.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/toasts/ToastController.h"
#include "ui/widgets/PersistentConfettiView.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr std::string_view SkinKey = "FakeInviteSkin";

// Seconds from the claim.
constexpr float CurrencyDelay = 0.5f;
constexpr float RevealDelay = 1.f;
constexpr float ReskinnedChestDelay = 2.4f;
constexpr float CloseDelay = 2.f;

const FakeInviteConfig& Config() {
    return FeatureManager::Configuration().FakeInvite.Config();
}

} // namespace

// The reveals and the popup's closing are delayed calls made on this object, so they must not
// outlive it.
void FakeInviteController::OnDispose() {
    Tween::KillAll(*this);
}

bool FakeInviteController::IsEnabled() {
    return Config().IsEnabled;
}

bool FakeInviteController::IsReskinned() {
    return FeatureManager::Configuration().ReskinnedPopups.IsEnabled();
}

// Looked up afresh on each call. The popup's data and the claim ask separately, so they agree only
// while the configured tap yields the same amount.
CurrencyAmount FakeInviteController::RewardCurrency() {
    return ServiceController::Get<EconomyController>()->GetTap(Config().Tap);
}

Handle<SkinModel> FakeInviteController::GetSkinModel() {
    const auto skins = ServiceController::Get<SkinController>();
    // The stored choice holds only while that skin is still locked. This keeps the skin shown in
    // the popup and the one granted at the claim the same; once it has been unlocked by other
    // means, a new one is drawn and stored.
    if (const auto chosen = skins->TryGetSkinById(VandorStorage::GetString(SkinKey)); chosen && chosen->IsLocked()) {
        return chosen;
    }
    const Handle<SkinModel> skin = skins->GetRandomSkin(
        {.LocalPlayerSkin = true, .Epic = true, .Rare = true, .Unlocked = true, .Special = true, .NonShop = true});
    if (skin) {
        VandorStorage::SetString(SkinKey, skin->Id());
    }
    return skin;
}

void FakeInviteController::AddGameCount() {
    // Counting stops once the prompt has been shown or the reward claimed, as CheckAndShow has no
    // more use for the number.
    if (!Model.HasBeenClaimed() && !Model.HasShownAutomaticPrompt()) {
        Model.SetGameCount(Model.GameCount() + 1);
    }
}

bool FakeInviteController::CheckAndShow() {
    const int games = Config().AutoShowAfterGames;
    // A negative setting turns the automatic prompt off, and 0 allows it before any game has been
    // counted. With 3, counts of 0 to 2 are refused and 3 opens the popup.
    if (games < 0 || Model.HasShownAutomaticPrompt() || Model.HasBeenClaimed() || Model.GameCount() < games) {
        return false;
    }
    // Marked before the popup opens, so a second check made while it is still opening answers
    // false.
    Model.SetHasShownAutomaticPrompt(true);
    ShowInvitePopup(/*autoOpened=*/true);
    return true;
}

void FakeInviteController::ShowInvitePopup(bool autoOpened) {
    if (!Model.HasBeenClaimed()) {
        OpenPopup(autoOpened).Forget();
    }
}

Task<> FakeInviteController::OpenPopup(bool autoOpened) {
    const CurrencyAmount reward = RewardCurrency();
    const FakeInvitePopupData data{.InviteSentCount = Model.InviteSentCount(),
                                   .Skin = reward.IsSkin() ? GetSkinModel() : nullptr,
                                   .RewardCurrency = reward,
                                   .OpenedAutomatically = autoOpened};
    // The view is tracked only when the awaited opening reports success.
    if (co_await _ui->OpenPopup<FakeInvitePopupView>(LifetimeToken(), data, {.Origin = UINavigationOrigin::Home})) {
        TrackingHelper::TrackShow("fake_invite_popup");
    }
}

void FakeInviteController::OpenShareSheet(const Action& onInviteSent) {
    if (Model.HasBeenClaimed()) {
        return;
    }
    TrackingHelper::TrackClick("fake_invite_share");
    // Trimming drops the joining space when the configured link is empty.
    ShareSheet::Share("Corvel", Localization::Translate("Multiplayer/fl_share_subject"),
                      Strings::Trim(Localization::Translate("InviteMessage") + " " + Config().Link));
    const auto toasts = ServiceController::Get<ToastController>();
    if (const auto popup = _ui->TryGetOpenPopup<FakeInvitePopupView>()) {
        toasts->ShowLocalizedToastUnder(popup->PopupPanel(), "CopiedClipboardToast", "Copied to clipboard!");
    } else {
        toasts->ShowLocalizedToast("CopiedClipboardToast", "Copied to clipboard!");
    }
    VandorLogger::Log("Share result: Shared, selected app: clipboard");
    AddInviteSentCount();
    onInviteSent();
}

void FakeInviteController::AddInviteSentCount() {
    // The cap keeps the count within the goal. Going from 3 to 4 only updates the popup, and 4 to
    // 5 claims as well; a stored 5 that was not yet claimed stays 5 and claims now.
    const int count = std::min(Model.InviteSentCount() + 1, InvitesForReward);
    const auto popup = _ui->TryGetOpenPopup<FakeInvitePopupView>();
    Model.SetInviteSentCount(count);
    if (popup) {
        popup->UpdateData(count, /*claim=*/count == InvitesForReward);
    }
    if (count == InvitesForReward) {
        ClaimReward(popup);
    }
    // Saved last, so that the count and the claimed flag set by ClaimReward go out together.
    Model.Save();
}

/// The claim and its reward are stored in one frame: only the showing is put off.
void FakeInviteController::ClaimReward(const Handle<FakeInvitePopupView>& popup) {
    Model.SetHasBeenClaimed(true);
    const CurrencyAmount reward = RewardCurrency();
    if (reward.IsChest()) {
        GrantChest(reward);
    } else {
        if (const Handle<SkinModel> skin = reward.IsSkin() ? GetSkinModel() : nullptr) {
            GrantSkin(skin);
        } else {
            // With no popup open, the burst starts from a default position.
            const auto burst =
                CurrencyHudOptions::BurstParticles(popup ? popup->RewardPosition() : Vector3(), CurrencyDelay);
            CurrenciesController::AddCurrency(reward, Placement::none, {.HudOptions = burst});
        }
        // The player may have closed the popup during these two seconds, so its handle and state
        // are checked again when the call runs.
        Tween::DelayedCall(this, CloseDelay, [popup] {
            if (popup && popup->IsOpen()) {
                popup->Close();
            }
        });
    }
    Claimed.Raise();
}

void FakeInviteController::GrantChest(CurrencyAmount chest) const {
    ServiceController::Get<PersistentConfettiView>()->Play();
    const auto chests = ServiceController::Get<ChestsController>();
    // The prize is settled now and carried into the delayed opening, so the wait of 1 s, or 2.4 s
    // with the reskinned look, affects only when it is shown.
    const Ref<ChestPrize> prize = chests->PreSave(chest.GetChestType());
    Tween::DelayedCall(this, IsReskinned() ? ReskinnedChestDelay : RevealDelay,
                       [=] { chests->Open(chest, "invite_friends", {}, prize, {}); });
}

void FakeInviteController::GrantSkin(const Handle<SkinModel>& skin) const {
    // The usual notification is suppressed because the delayed call below shows the unlocked popup
    // itself.
    ServiceController::Get<SkinController>()->UnlockSkin(skin, "FakeInvite",
                                                         {.IgnoreNotification = true, .SetAsCurrent = true});
    Tween::DelayedCall(this, RevealDelay, [skin] {
        if (const auto notifications = ServiceController::TryGet<SkinNotificationController>()) {
            notifications->ShowSkinUnlockedPopup({skin});
        }
    });
}

} // namespace Corvel
