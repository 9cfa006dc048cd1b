/*
 * Runs the party's entry button, both open and locked. PartyModeButton works out its whole look
 * anew in UpdateButtonState whenever a game, a country, the server's availability, the friends or
 * the trophies change, and raises Unlocked or Locked when its visibility flips. A tap opens the
 * lobby or says why it can't. LockedPartyModeButton answers a tap with a toast that names what is
 * still to be done.
 */
#include "online/lobby/PartyModeButton.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "appservices/localization/LocalizationParametersController.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "features/FeatureManager.h"
#include "meta/missions/FirstWeekController.h"
#include "online/party/PartyModeService.h"
#include "online/party/VovedAdezidConfig.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/PartyLeaderboardsConfig.h"
#include "social/friends/FriendsService.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"
#include "social/session/NakamaService.h"
#include "social/session/ServerAway.h"
#include "ui/toasts/ToastController.h"
#include "utils/timeline/TweenAnimation.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr int ToastOrder = 100;

} // namespace

Event<>& PartyModeButton::IndicatorSeenChanged() {
    // Made on first use and shared by all buttons, so marking the indicator once reaches each one
    // that listens.
    static Event<> event;
    return event;
}

bool PartyModeButton::IsPartyButtonVisible() {
    // The first week's lock outranks everything below, and the configuration is read only once the
    // manager is known to exist.
    if (FirstWeekController::IsChangeActive(FtueChange::HideMultiplayer) || !FeatureManager::Exists()) {
        return false;
    }
    const auto& slot = FeatureManager::Configuration().VovedAdezid;
    if (slot.IsEnabled()) {
        return true;
    }
    const auto friends = ServiceController::TryGet<FriendsService>();
    // A second way in: a slot that isn't enabled still shows the button if its config is switched
    // on and the player has at least one friend. Without a friends service that counts as no
    // friend.
    return slot.Config().IsEnabled && friends && friends->TotalFriendsCount() >= 1;
}

void PartyModeButton::MarkIndicatorAsSeen() {
    // Stored before the event is raised, because the listeners read the value back from storage.
    VandorStorage::SetBool(IndicatorSeenKey, true);
    IndicatorSeenChanged().Raise();
}

void PartyModeButton::OnStart() {
    _isStarted = true;
    _button->Clicked.Subscribe(this, &PartyModeButton::OnClick);
    IndicatorSeenChanged().Subscribe(this, &PartyModeButton::OnIndicatorSeenChanged);
    EventBus::GameFinishedAllModes.Subscribe(this, &PartyModeButton::OnGameFinished);
    EventBus::CountryComplete.Subscribe(this, [this](const auto& /*character*/) { UpdateButtonState(); });
    if (_nakamaService.TryGet()) {
        _nakamaService->OnAvailabilityChanged.Subscribe(this, &PartyModeButton::UpdateButtonState);
    }
    if (_friendsService.TryGet()) {
        _friendsService->OnFriendsListUpdated.Subscribe(this, &PartyModeButton::UpdateButtonState);
    }
    if (_partyLeaderboardService.TryGet()) {
        _partyLeaderboardService->OnTrophiesChanged.Subscribe(this, &PartyModeButton::UpdateButtonState);
    }
    // Last, so that the button is right from the start and not just after the first event. It can
    // raise Unlocked or Locked already here, if the root's active state differs from what the
    // rules say.
    UpdateButtonState();
}

void PartyModeButton::OnDestroy() {
    // Without an OnStart nothing was subscribed.
    if (!_isStarted) {
        return;
    }
    IndicatorSeenChanged().Unsubscribe(this, &PartyModeButton::OnIndicatorSeenChanged);
    EventBus::GameFinishedAllModes.Unsubscribe(this, &PartyModeButton::OnGameFinished);
    // The handler is a lambda, which can't be named again to unsubscribe it, so this drops
    // whatever this button has on the event.
    EventBus::CountryComplete.UnsubscribeAll(this);
    // A service can be gone before the button is, so one that is no longer registered is skipped.
    if (ServiceController::IsRegistered<NakamaService>() && _nakamaService.TryGet()) {
        _nakamaService->OnAvailabilityChanged.Unsubscribe(this, &PartyModeButton::UpdateButtonState);
    }
    if (ServiceController::IsRegistered<FriendsService>() && _friendsService.TryGet()) {
        _friendsService->OnFriendsListUpdated.Unsubscribe(this, &PartyModeButton::UpdateButtonState);
    }
    if (ServiceController::IsRegistered<PartyLeaderboardService>() && _partyLeaderboardService.TryGet()) {
        _partyLeaderboardService->OnTrophiesChanged.Unsubscribe(this, &PartyModeButton::UpdateButtonState);
    }
}

void PartyModeButton::UpdateButtonState() {
    // Read before the root changes. The events below mark a change, so an update that leaves the
    // visibility as it was raises neither.
    const bool wasActive = _root->ActiveSelf();
    if (IsPartyButtonVisible()) {
        _root->SetActive(true);
        _button->SetInteractable(true);
        _indicator->SetActive(!VandorStorage::GetBool(IndicatorSeenKey, false));
        if (!wasActive) {
            Unlocked.Raise();
        }
    } else {
        _root->SetActive(false);
        if (wasActive) {
            Locked.Raise();
        }
    }
    const int trophies = _partyLeaderboardService.TryGet() ? _partyLeaderboardService->CurrentScore() : 0;
    const bool showsTrophies =
        FeatureManager::Exists() && FeatureManager::Configuration().PartyLeaderboards.IsEnabled() && trophies > 0;
    // Needs the leaderboards enabled and at least one trophy. A missing leaderboard service counts
    // as 0 trophies and so gives the initial state.
    if (showsTrophies) {
        _revealTrophiesAnimation->SetFinalState();
    } else {
        _revealTrophiesAnimation->SetInitialState();
    }
    _trophyCount->SetText(std::to_string(trophies));
}

void PartyModeButton::OnIndicatorSeenChanged() {
    // A hidden button can skip this: UpdateButtonState reads the same flag when it shows the
    // button again.
    if (_root->ActiveSelf()) {
        _indicator->SetActive(!VandorStorage::GetBool(IndicatorSeenKey, false));
    }
}

void PartyModeButton::OnClick() {
    MultiplayerTrackingHelper::TrackPartyModeButtonClicked();
    // Without any server configured, the party is a lobby of one with bots.
    const bool serverReady =
        !NakamaService::IsServerConfigured() || (_nakamaService.TryGet() && _nakamaService->IsAvailable());
    // If the server is ready but the party service is missing, the tap goes on to the toasts below
    // instead of being lost.
    if (serverReady && _partyModeService.TryGet()) {
        _partyModeService->OpenLobby(false);
        return;
    }
    if (!_toastController.TryGet()) {
        return;
    }
    // A server that can't be reached is not busy: trying again at once does nothing until it is back.
    if (ServerAway::IsAway()) {
        _toastController->ShowLocalizedToast(ServerAway::ToastTerm(), ServerAway::Toast(), 0.f, ToastOrder);
        return;
    }
    _toastController->ShowLocalizedToast(ServerUnavailableTerm, ServerUnavailableFallback, 0.f, ToastOrder);
}

void LockedPartyModeButton::OnStart() {
    _button = Owner().Get<Button>();
    // The node may carry no button, which is why OnDestroy checks as well.
    if (_button) {
        _button->Clicked.Subscribe(this, &LockedPartyModeButton::OnClick);
    }
}

void LockedPartyModeButton::OnDestroy() {
    if (_button) {
        _button->Clicked.Unsubscribe(this, &LockedPartyModeButton::OnClick);
    }
}

void LockedPartyModeButton::OnClick() {
    // Played ahead of the checks, so that the tap is felt and heard even when no toast can be
    // shown.
    AbstractHapticController::TryPlay(HapticGroups::UiFail);
    AudioManager::TryPlay("Tap_Locked");
    const auto toasts = ServiceController::TryGet<ToastController>();
    if (!toasts || !FeatureManager::Exists()) {
        return;
    }
    // The first lock that still holds says how it opens, with its count: the first week's games, the sessions, the
    // countries, then the party's own games.
    const VovedAdezidConfig& config = FeatureManager::Configuration().VovedAdezid.Config();
    // The count is used three times: as a parameter set before the toast is asked for, to pick the
    // counted term, and in the fallback text. That text is known only at run time, hence
    // fmt::runtime, and it needs a placeholder for the number.
    const auto showCounted = [&toasts](const char* key, const char* fallback, int count) {
        if (const auto parameters = ServiceController::TryGet<LocalizationParametersController>()) {
            parameters->SetParameter("SEASON_FTA", std::to_string(count));
        }
        toasts->ShowLocalizedToast(Localization::CountedTerm(key, count), fmt::format(fmt::runtime(fallback), count),
                                   0.f, ToastOrder);
    };
    // While this lock holds, the later ones aren't looked at. If it has no games left to count,
    // the general toast at the end is shown.
    if (FirstWeekController::IsChangeActive(FtueChange::HideMultiplayer)) {
        if (const int games = FirstWeekController::GamesUntilCleared(FtueChange::HideMultiplayer); games >= 1) {
            showCounted(GamesToastKey, "Play {} games to unlock!", games);
            return;
        }
    } else if (AnalyticsHelper::GetSessionCount() < config.SessionsToUnlock) {
        toasts->ShowLocalizedToast(SessionsToastKey, "Come back later!", 0.f, ToastOrder);
        return;
    } else if (const int countries = config.RemainingCountriesToUnlock(); countries >= 1) {
        showCounted(CountriesToastKey, "Complete {} countries to unlock!", countries);
        return;
    } else if (const int games = config.FirstTimeAppearance - FeatureManager::CurrentLevel(); games >= 1) {
        // With a FirstTimeAppearance of 20, a player at level 17 is told to play 3 games; from
        // level 20 on the difference is below 1 and the general toast follows.
        showCounted(GamesToastKey, "Play {} games to unlock!", games);
        return;
    }
    toasts->ShowLocalizedToast(PlayMoreToastKey, "Play more to unlock", 0.f, ToastOrder);
}

} // namespace Corvel
