/*
 * Decides when an audio ad may start and which network plays it. `Initialize` picks the networks,
 * starts the grace period and subscribes to game and fullscreen ad events; from then on, a game
 * start leads to `ShowAudioAd`, which asks `GetState` for permission and tries the networks in
 * order. `_current` is the network that state queries and closing refer to. A manager without
 * networks counts as disabled, and the grace period object exists only once a network has been
 * found.
 */
#include "sdk/audioads/AudioAdsManager.h"

#include "engine/async/Waits.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/Interstitial.h"
#include "sdk/mediation/RewardedInterstitialVideo.h"
#include "sdk/mediation/RewardedVideo.h"
#include "sdk/tracking/AnalyticsManager.h"

namespace Corvel::Sdk {

namespace {

constexpr std::string_view Tag = "AudioAdsManager";
constexpr float GraceUpdateSeconds = 0.5f;
constexpr std::size_t MaxNetworks = 2;

} // namespace

AudioAdsManager& AudioAdsManager::Instance() {
    auto& instance = Engine::UntilShutdown<Ref<AudioAdsManager>>();
    if (!instance) {
        instance = MakeRef<AudioAdsManager>();
    }
    return *instance;
}

void AudioAdsManager::Initialize(const AudioAdConfig& config, std::span<const Ref<IAudioAdsNetwork>> networks,
                                 bool consent, bool isCcpaApplicable) {
    // A second call changes nothing once a network has been assigned.
    if (IsEnabled() || config.gameStartTriggerFrequency == 0) {
        return;
    }
    _config = config;
    AssignAudioAdNetwork(networks);
    if (!IsEnabled()) {
        QuorvinLog::LogWarning(Module::ADS, Tag,
                               "The audio ad network called " + config.adNetwork + " hasn't been found.");
        return;
    }
    _current = _networks.front();
    // This has to exist before the coroutine and the game events below, since both use it without
    // a check.
    _gracePeriod.emplace(config.firstAudioAdGracePeriod, config.nextAudioAdGracePeriod);
    RunGracePeriod().Forget();
    ListenToTheGame();
    for (const Ref<IAudioAdsNetwork>& network : _networks) {
        // The subscriptions come first, so events that a network raises while it initializes are
        // not missed.
        ListenTo(*network);
        network->Initialize(consent, isCcpaApplicable);
    }
}

void AudioAdsManager::AssignAudioAdNetwork(std::span<const Ref<IAudioAdsNetwork>> networks) {
    // The configured names are lowered to match `Name()`, which is in lower case.
    for (const std::string& name : Strings::SplitNonEmpty(Strings::ToLower(Strings::Trim(_config.adNetwork)), "/")) {
        const auto found = std::ranges::find_if(networks, [&](const auto& network) { return network->Name() == name; });
        // The first unknown name ends the search: with "x/b" and no network "x", nothing is
        // assigned even if "b" exists, while "a/x" keeps "a". Names after the second match are
        // ignored.
        if (found == networks.end() || _networks.size() == MaxNetworks) {
            return;
        }
        _networks.push_back(*found);
    }
}

void AudioAdsManager::ListenToTheGame() {
    AnalyticsManager::Events().OnGameStartedEvent.Subscribe(this, [this](const auto&) { OnGameStarted(); });
    AnalyticsManager::Events().OnGameFinishedEvent.Subscribe(this, [this](const auto&) { OnGameFinished(); });
    AdsManager::GetInterstitial().OnShow.Subscribe(this, &AudioAdsManager::OnFullscreenAdShow);
    AdsManager::GetRewardedVideo().OnShow.Subscribe(this, &AudioAdsManager::OnFullscreenAdShow);
    AdsManager::GetRewardedInterstitial().OnShow.Subscribe(this, &AudioAdsManager::OnFullscreenAdShow);
}

void AudioAdsManager::ListenTo(IAudioAdsNetwork& network) {
    Application::PauseChanged().Subscribe(&network, &IAudioAdsNetwork::OnApplicationPause);
    network.UserSkipTriggered.Subscribe(this, [this] { OnUserClose.Raise(); });
    network.AudioAdClosed.Subscribe(this, [this] { OnClosed.Raise(); });
    network.AudioAdShown.Subscribe(this, [this] {
        ++_totalImpressions;
        OnShown.Raise();
    });
}

// The length of the wait only sets how soon the end is noticed, because `UpdateTimer` reads the
// clock itself. Unscaled time keeps the loop going while the game's time scale is 0.
Task<> AudioAdsManager::RunGracePeriod() {
    while (!_gracePeriod->GracePeriodEnded()) {
        _gracePeriod->UpdateTimer();
        co_await Wait::UnscaledSeconds(GraceUpdateSeconds);
    }
}

AudioAdState AudioAdsManager::GetState() const {
    using enum AudioAdState;
    if (!IsEnabled()) {
        return Disabled;
    }
    // Checked before the position, so an ad that is playing can still be closed by
    // `ShowOrHideAudioAd` after its position object is gone.
    if (_current->IsShowingAd()) {
        return ShowingAd;
    }
    if (!_position || !_position->IsActiveAndEnabled()) {
        return PositionConfigMissing;
    }
    // The cooldown counts from the start of the last ad, not its end. As the time starts at 0, it
    // also applies after startup: with a cooldown of 30, the first 30 seconds give `TooEarly`.
    const bool hasCooledDown = Time::SinceStartup() - _lastAudioAdTime >= _config.coolDownBetweenAudioAds;
    return _gracePeriod->GracePeriodEnded() && hasCooledDown ? Ready : TooEarly;
}

bool AudioAdsManager::ShowAudioAd() {
    const AudioAdState state = GetState();
    if (state == AudioAdState::PositionConfigMissing) {
        QuorvinLog::LogWarning(Module::ADS, Tag,
                               "The audio ad's position object is missing from the scene. Call SetAudioAdPosition "
                               "before showing an audio ad.");
    }
    if (state != AudioAdState::Ready) {
        return false;
    }
    for (const Ref<IAudioAdsNetwork>& network : _networks) {
        // Set before the attempt and kept when it fails. If both networks fail, the fallback stays
        // current, but the next call begins with the main network again.
        _current = network;
        if (network->ShowAudioAd(*_position)) {
            _lastAudioAdTime = Time::SinceStartup();
            return true;
        }
    }
    return false;
}

void AudioAdsManager::ShowOrHideAudioAd() {
    if (GetState() == AudioAdState::ShowingAd) {
        CloseAudioAd();
    } else {
        ShowAudioAd();
    }
}

// Needs `_current` to be set, which holds for the event handlers because they are subscribed after
// it is assigned.
void AudioAdsManager::CloseAudioAd() const {
    if (_current->IsShowingAd()) {
        _current->CloseAudioAd();
    }
}

bool AudioAdsManager::ShouldShowClosePopup() const {
    const int frequency = _config.closePopupFrequencyPerImpression;
    const int cap = _config.closePopupCappingPerSession;
    // The first impression gets the popup, then every `frequency`-th one after it: a frequency of
    // 3 gives impressions 1, 4 and 7. A cap of 0 means no limit.
    return frequency != 0 && (_totalImpressions - 1) % frequency == 0 && (cap == 0 || _totalPopupDisplayed < cap);
}

void AudioAdsManager::OnGameStarted() {
    _gracePeriod->StartTimer();
    // The counter is reset only when an ad starts. With a frequency of 3, a failed attempt at the
    // third game is repeated at the fourth.
    if (++_gameStartCounter >= _config.gameStartTriggerFrequency && ShowAudioAd()) {
        _gameStartCounter = 0;
    }
}

void AudioAdsManager::OnGameFinished() {
    _gracePeriod->UpdateTimer();
    if (_config.killWhenGameFinishes) {
        CloseAudioAd();
    }
}

void AudioAdsManager::OnFullscreenAdShow() {
    if (_config.killWhenFsOrRvStarts) {
        CloseAudioAd();
    }
    // Each network is told, not just the current one, and whether or not the ad was closed above.
    for (const Ref<IAudioAdsNetwork>& network : _networks) {
        network->OnFullscreenAdShow();
    }
}

std::string AudioAdsManager::GetAdNetworkName() const {
    std::string name;
    for (const Ref<IAudioAdsNetwork>& network : _networks) {
        name += (name.empty() ? "" : "/") + network->Name();
    }
    return name;
}

std::string AudioAdsManager::DescribeState() const {
    // Indexed by the value of `AudioAdState`, so the order has to follow that enum, including the
    // states that `GetState` doesn't return.
    static constexpr std::array Descriptions{
        "AudioAdsManager is disabled.",           "AudioAdsManager is showing an audio ad.",
        "AudioAdsManager's position is missing.", "AudioAdsManager is attempting to load an audio ad.",
        "AudioAdsManager is on cooldown.",        "AudioAdsManager is ready.",
        "AudioAdsManager is misconfigured.",      "Phone is in silent mode or the volume is below threshold.",
    };
    return Descriptions.at(static_cast<std::size_t>(GetState()));
}

} // namespace Corvel::Sdk
