/*
 * Connects the widgets of the settings popup to the settings, the link pages and the other popups.
 * Waking subscribes to the sliders and services once the layout has filled the handles; opening
 * then loads the stored values and decides which buttons show. A change is applied while a control
 * moves or as a switch sets off, and volumes are tracked once they settle. The friends button is
 * worked out anew whenever the invite is claimed or the server's availability changes.
 */
#include "meta/home/settings/SettingsPopupViewV2.h"

#include "appservices/haptics/HapticGroups.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/controls/Button.h"
#include "engine/data/FormatText.h"
#include "engine/data/Strings.h"
#include "engine/haptics/HapticPlayer.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Links.h"
#include "engine/scene/Node.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/home/config/SocialLinksConfig.h"
#include "meta/home/invite/FakeInviteController.h"
#include "meta/home/settings/SettingsController.h"
#include "meta/home/settings/SettingsDataModel.h"
#include "meta/home/settings/SettingsSliderHelper.h"
#include "meta/home/settings/SupportLink.h"
#include "meta/home/signin/EmailSignInPopupView.h"
#include "meta/offers/RedeemCodePanel.h"
#include "online/party/VovedAdezidConfig.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/analytics/TrackingHelper.h"
#include "social/FriendsListPopupView.h"
#include "social/session/NakamaService.h"
#include "ui/components/UIFeedback.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/toasts/ToastController.h"

#include <utility>

namespace Corvel {

namespace {

// A switch rests at 0 or 1, and the margin allows for float error: 0.995 counts as on, 0.5 as off.
bool IsOn(float switchValue) {
    return switchValue >= 0.99f;
}

bool HasPartyMode() {
    return FeatureManager::Configuration().VovedAdezid.Config().IsEnabled;
}

// Tracks a click each time, but a change only when the whole percent differs from the last one
// tracked. From 40 to 55, "_changed" carries 40 and 55; let go at 40 again, only the click is
// sent. The exchange makes the new percent the base for the next comparison.
void OnVolumeSet(const std::string& name, float volume, int& trackedPercent) {
    const int percent = SettingsPopupViewV2::ToVolumePercent(volume);
    UIFeedback::Play(HapticGroups::UiDefaultClick);
    TrackingHelper::TrackClick(name, /*isRv=*/false, {{"value", FormatText("{0}%", volume * 100.f)}});
    if (const int before = std::exchange(trackedPercent, percent); before != percent) {
        TrackingHelper::TrackCustom(name + "_changed", {{"old_volume", before}, {"new_volume", percent}});
    }
}

void OnSwitched(const std::string& name, bool isOn) {
    UIFeedback::Play(HapticGroups::UiDefaultClick, "Tap");
    TrackingHelper::TrackClick(name, /*isRv=*/false, {{"value", isOn ? "on" : "off"}});
}

// A blank link is never handed to the platform; it ends in the same toast as one that fails to
// open.
void OpenLink(const std::string& link) {
    if (Strings::IsBlank(link) || !Links::Open(link)) {
        ServiceController::Get<ToastController>()->Show(Localization::Translate("Settings/NoLink"));
    }
}

} // namespace

// For example, 0.125 is 12.5 percent and gives 12, while 0.375 is 37.5 percent and gives 38.
int SettingsPopupViewV2::ToVolumePercent(float volume) {
    return Math::RoundToInt(volume * 100.f);
}

void SettingsPopupViewV2::OnWake() {
    ConnectVolumes();
    ConnectSwitches();
    // A code that grants its reward closes the whole popup, not just the panel.
    _redeemCodePanel->RewardGranted.Subscribe(this, &SettingsPopupViewV2::Close);
    _invite->Claimed.Subscribe(this, &SettingsPopupViewV2::RefreshFriendsButton);
    // The service may be absent, and the friends button then gets no updates from it. The event's
    // arguments are dropped, because the refresh asks the service itself.
    if (_nakamaService.TryGet()) {
        _nakamaService->OnAvailabilityChanged.Subscribe(this, [this](const auto&...) { RefreshFriendsButton(); });
    }
}

// While the finger drags, each step sets the volume at once; feedback and tracking of the result
// wait for the release, so that one drag counts as one change. The tap sound on each step of the
// sound slider comes after the new volume is set.
void SettingsPopupViewV2::ConnectVolumes() {
    _soundSliderHelper->ValueChanging.Subscribe(this, [this](float volume) {
        _settings->SetSoundVolume(volume);
        UIFeedback::Play(HapticGroups::None, "Tap");
    });
    _soundSliderHelper->ValueChanged.Subscribe(
        this, [this](float volume) { OnVolumeSet("sound_volume", volume, _trackedSoundVolume); });
    _musicSliderHelper->ValueChanging.Subscribe(this, [this](float volume) { _settings->SetMusicVolume(volume); });
    _musicSliderHelper->ValueChanged.Subscribe(
        this, [this](float volume) { OnVolumeSet("music_volume", volume, _trackedMusicVolume); });
}

void SettingsPopupViewV2::ConnectSwitches() {
    // Raised once per tap with the value the switch is heading for, so the setting takes effect
    // before the glide ends. The setting comes before the click feedback, which thus plays under
    // the new choice.
    _hapticSliderHelper->ValueChanging.Subscribe(this, [this](float value) {
        _settings->SetVibration(IsOn(value));
        OnSwitched("haptic_button", IsOn(value));
    });
    // Comes when the switch has come to rest, and vibrates only if it now stands at on.
    _hapticSliderHelper->ValueChanged.Subscribe(this, [](float value) {
        if (IsOn(value)) {
            UIFeedback::Play(HapticGroups::Impact);
        }
    });
    _minimapSliderHelper->ValueChanging.Subscribe(this, [this](float value) {
        _settings->SetMinimapPosition(IsOn(value));
        OnSwitched("minimap_button", IsOn(value));
    });
}

// Runs after waking, when the subscriptions already stand. Initialize raises no event, so loading
// the stored values neither stores them again nor tracks a change.
void SettingsPopupViewV2::OnOpen() {
    RefreshFriendsButton();
    _redeemCodesButton->SetActive(FeatureManager::Configuration().RedeemableCodes.IsEnabled());
    _accountButton->SetActive(FeatureManager::Configuration().DataSaving.IsEnabled());

    const SettingsDataModel& model = _settings->Model;
    _soundSliderHelper->Initialize(model.SoundVolume());
    _musicSliderHelper->Initialize(model.MusicVolume());
    _hapticSliderHelper->Initialize(model.IsVibrationActive() ? 1.f : 0.f);
    // Only what can vibrate has the switch; a link that leads nowhere has no button.
    _hapticSliderHelper->Owner().Parent()->SetActive(HapticPlayer::CanVibrate());
    const SocialLinksConfig& links = FeatureManager::Configuration().SocialLinksConfig.Config();
    _communityButton->SetActive(!Strings::IsBlank(links.DiscordLink));
    _helpButton->SetActive(!SupportLink::Address().empty());
    // The two buttons share a row, which goes when both are hidden. This must follow both calls
    // above, whose results it reads.
    _helpButton->Parent()->SetActive(_communityButton->ActiveSelf() || _helpButton->ActiveSelf());
    _minimapSliderHelper->Initialize(model.IsMinimapOnRight() ? 1.f : 0.f);
    // The volumes at opening are the base against which the first change is tracked.
    _trackedSoundVolume = ToVolumePercent(model.SoundVolume());
    _trackedMusicVolume = ToVolumePercent(model.MusicVolume());
}

// With party mode the button leads to the friends list and needs an available server. Without it,
// the button leads to the invite, and shows while that feature is enabled and unclaimed.
void SettingsPopupViewV2::RefreshFriendsButton() const {
    const bool offersInvite = FakeInviteController::IsEnabled() && !_invite->Model.HasBeenClaimed();
    // Friends live on the server: with none to answer, the button would lead nowhere, so it shows once one does.
    const bool online = _nakamaService.TryGet() && _nakamaService->IsAvailable();
    _addFriendsButton->Owner().SetActive(HasPartyMode() ? online : offersInvite);
}

void SettingsPopupViewV2::OnAddFriendsClicked() const {
    // Asks the same question as RefreshFriendsButton, so that the click leads to what the button
    // was shown for.
    if (!HasPartyMode()) {
        _invite->ShowInvitePopup(/*autoOpened=*/false);
        return;
    }
    const FriendsListPopupData data(FriendsListPopupData::OpenMode::FriendsManagement, "settings", true);
    GetUIController()
        ->OpenPopup<FriendsListPopupView>(LifetimeToken(), data, {.Origin = UINavigationOrigin::Home})
        .Forget();
}

void SettingsPopupViewV2::OnAccountClicked() const {
    // The popup is started but not awaited, so the click is tracked without waiting for it to
    // close.
    GetUIController()->OpenPopup<EmailSignInPopupView>(LifetimeToken(), {.Stack = true}).Forget();
    TrackingHelper::TrackClick("account_button");
}

void SettingsPopupViewV2::OnPrivacyClicked() const {
    Sdk::QuorvinTallix::ShowGDPRSettings();
    TrackingHelper::TrackClick("privacy_button");
}

void SettingsPopupViewV2::OnCommunityClicked() const {
    OpenLink(FeatureManager::Configuration().SocialLinksConfig.Config().DiscordLink);
    TrackingHelper::TrackClick("discord_button");
}

void SettingsPopupViewV2::OnHelpClicked() const {
    // Built at the click and not on opening, so that language and consent are those of the moment.
    OpenLink(SupportLink::Build());
}

} // namespace Corvel
