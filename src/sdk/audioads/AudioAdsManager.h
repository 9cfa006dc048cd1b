#pragma once

#include "engine/async/Task.h"
#include "sdk/audioads/AudioAdConfig.h"
#include "sdk/audioads/AudioAdsGracePeriod.h"
#include "sdk/audioads/IAudioAdsNetwork.h"

#include <span>
#include <vector>

namespace Corvel::Sdk {

/// Starts an audio ad with every few games, after the grace period and a cooldown, on a main network or its fallback.
class AudioAdsManager final : public Object {
public:
    Event<> OnUserClose;
    Event<> OnShown;
    Event<> OnClosed;

    static AudioAdsManager& Instance();

    /// Stays off without a frequency, or when the configuration names none of the networks.
    void Initialize(const AudioAdConfig& config, std::span<const Ref<IAudioAdsNetwork>> networks, bool consent,
                    bool isCcpaApplicable);
    void LinkAudioAdPositionToObject(Handle<IAudioAdPositionBehaviour> position) { _position = std::move(position); }

    bool IsEnabled() const { return !_networks.empty(); }
    AudioAdState GetState() const;
    bool ShowAudioAd();
    void ShowOrHideAudioAd();
    /// Whether the impression that is up is one that gets the popup on being closed.
    bool ShouldShowClosePopup() const;
    void CountClosePopup() { ++_totalPopupDisplayed; }

    /// The main network's, then the fallback's after a slash.
    std::string GetAdNetworkName() const;
    const AudioAdConfig& GetCurrentAudioAdConfig() const { return _config; }
    /// -1 without a network.
    double GetLoadedCpm() const { return _current ? _current->GetLoadedCpm() : -1; }
    std::string DescribeState() const;

private:
    void AssignAudioAdNetwork(std::span<const Ref<IAudioAdsNetwork>> networks);
    void ListenToTheGame();
    void ListenTo(IAudioAdsNetwork& network);
    Task<> RunGracePeriod();
    void OnGameStarted();
    void OnGameFinished();
    void OnFullscreenAdShow();
    void CloseAudioAd() const;

    AudioAdConfig _config;
    /// In the order in which they are tried.
    std::vector<Ref<IAudioAdsNetwork>> _networks;
    /// The one that was tried last.
    Ref<IAudioAdsNetwork> _current;
    Handle<IAudioAdPositionBehaviour> _position;
    std::optional<AudioAdsGracePeriod> _gracePeriod;
    int _gameStartCounter = 0;
    double _lastAudioAdTime = 0;
    int _totalImpressions = 0;
    int _totalPopupDisplayed = 0;
};

} // namespace Corvel::Sdk
