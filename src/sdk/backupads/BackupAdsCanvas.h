#pragma once

#include "engine/scene/Component.h"
#include "sdk/backupads/ZephrinRecords.h"

#include <functional>

namespace Corvel {
class Image;
class Label;
} // namespace Corvel

namespace Corvel::Sdk {

/// The full-screen player of a backup ad: the promoted game, a countdown to its close button, a mute button, a time
/// bar and a prompt to get the game, which opens its store page. It outlives every scene.
///
/// The desktop has no video decoder among its libraries, so the clip plays as a card of the promoted game that runs
/// for the length of the countdown.
class BackupAdsCanvas final : public Component {
public:
    /// Over the game's ads, and under the privacy pages.
    static constexpr int SortingOrder = 30501;
    /// A minimised window or a hitch does not count as watching.
    static constexpr float BACK_FROM_UNFOCUS_MAX_DELTA_TIME = 0.33333f;
    static constexpr float SlideSeconds = 0.2f;
    /// How long a clip of unknown length is taken to last.
    static constexpr float DELAY_UNKNOWN_VIDEO_LENGTH = 15.f;

    static BackupAdsCanvas& Instance();

    /// `duration` is the wait before the close button shows; -1 waits for the end of the video.
    void PlayAd(const BackupAdsInfo& info, float duration, std::function<void(bool)> onComplete,
                std::function<void()> onClose, std::function<void()> onClicked);
    bool IsPlaying() const { return _isPlaying; }
    bool IsCloseButtonShown() const;

    void Close();
    void ToggleMute();
    void Click();

private:
    static Ref<BackupAdsCanvas> Build(Node& parent);
    void OnUpdate() override;
    void OnVideoPrepared(float videoLength);
    void ShowEndScreen();

    Handle<Node> _panel;
    Handle<Label> _gameName;
    Handle<Label> _downloadText;
    Handle<Node> _timerPill;
    Handle<Label> _timerText;
    Handle<Node> _closeButton;
    Handle<Image> _muteIcon;
    Handle<Image> _timeBar;
    Handle<Node> _endScreen;
    Handle<Label> _endTitle;

    BackupAdsInfo _info;
    std::function<void(bool)> _onComplete;
    std::function<void()> _onClose;
    std::function<void()> _onClicked;
    float _delayBeforeShowingCloseButton = 0.f;
    float _videoLength = 0.f;
    float _elapsedTime = 0.f;
    bool _delayElapsed = true;
    bool _isPlaying = false;
    bool _isMuted = false;
};

} // namespace Corvel::Sdk
