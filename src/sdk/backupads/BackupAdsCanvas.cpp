/*
 * Shows a backup ad on a panel that slides in, counts down to a close button and brings up an end
 * screen when the clip's time is over. `PlayAd` stores the callbacks and passes the length to
 * `OnVideoPrepared`, which resets the countdown; `OnUpdate` then advances both the bar and the
 * countdown from one elapsed time. `Close` reports the result and slides the panel out.
 */
#include "sdk/backupads/BackupAdsCanvas.h"

#include "engine/art/Art.h"
#include "engine/audio/Sounds.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace Corvel::Sdk {

namespace {

constexpr float CanvasHeight = 1920.f;

} // namespace

BackupAdsCanvas& BackupAdsCanvas::Instance() {
    auto& instance = Engine::UntilShutdown<Handle<BackupAdsCanvas>>();
    if (!instance) {
        instance = Build(Scenes::Active().Root());
        // The canvas is built under the active scene's root, so it has to be kept explicitly when
        // that scene changes.
        Scenes::KeepAcrossScenes(instance->Owner());
    }
    return *instance;
}

void BackupAdsCanvas::PlayAd(const BackupAdsInfo& info, float duration, std::function<void(bool)> onComplete,
                             std::function<void()> onClose, std::function<void()> onClicked) {
    _info = info;
    _onComplete = std::move(onComplete);
    _onClose = std::move(onClose);
    _onClicked = std::move(onClicked);
    _delayBeforeShowingCloseButton = duration;
    _gameName->SetText(info.gameName);
    _downloadText->SetText(Localization::Translate("BackupAds/Download", {{"GAME", info.gameName}}));
    _endTitle->SetText(Localization::Translate("BackupAds/EndTitle", {{"GAME", info.gameName}}));
    _endScreen->SetActive(false);
    _isPlaying = true;
    _panel->SetActive(true);
    _panel->Get<RectTransform>()->SetAnchoredPosition({0.f, -CanvasHeight});
    // Unscaled, so the panel still moves when the game's time scale is 0.
    Tween::Value(this, -CanvasHeight, 0.f, SlideSeconds, [panel = _panel](float y) {
        panel->Get<RectTransform>()->SetAnchoredPosition({0.f, y});
    }).Unscaled();
    // Nothing here can decode the clip, so it is ready at once and lasts as long as the wait for the close button.
    OnVideoPrepared(duration > 0.f ? duration : DELAY_UNKNOWN_VIDEO_LENGTH);
}

void BackupAdsCanvas::OnVideoPrepared(float videoLength) {
    _videoLength = videoLength;
    // A delay of -1 or less means waiting for the whole clip. Otherwise the delay is cut to the
    // clip's length: a delay of 30 with a clip of 15 gives 15.
    if (_delayBeforeShowingCloseButton <= -1.f) {
        _delayBeforeShowingCloseButton = videoLength;
    } else if (videoLength > 0.f && videoLength < _delayBeforeShowingCloseButton) {
        _delayBeforeShowingCloseButton = videoLength;
    }
    _delayElapsed = false;
    _elapsedTime = 0.f;
    _timerText->SetText(std::to_string(static_cast<int>(std::round(_delayBeforeShowingCloseButton))));
    _timerPill->SetActive(true);
    _closeButton->SetActive(false);
    _timeBar->SetFillAmount(0.f);
}

bool BackupAdsCanvas::IsCloseButtonShown() const {
    return _closeButton && _closeButton->ActiveInHierarchy();
}

void BackupAdsCanvas::OnUpdate() {
    // The countdown stands still while the app is paused or out of focus.
    if (!_isPlaying || Application::IsPaused() || !Application::IsFocused()) {
        return;
    }
    // The first frame after a return can carry the whole absence as its delta. The cap keeps that
    // from using up the countdown.
    const float delta = std::min(Time::UnscaledDelta(), BACK_FROM_UNFOCUS_MAX_DELTA_TIME);
    // Tested before the time is added, so it holds only in the frame that crosses the end: 9.98
    // plus 0.03 crosses a length of 10 once.
    if (_elapsedTime < _videoLength && _elapsedTime + delta >= _videoLength) {
        ShowEndScreen();
    }
    _elapsedTime += delta;
    _timeBar->SetFillAmount(_videoLength > 0.f ? std::clamp(_elapsedTime / _videoLength, 0.f, 1.f) : 0.f);
    if (_delayElapsed) {
        return;
    }
    const float remaining = _delayBeforeShowingCloseButton - _elapsedTime;
    if (remaining > 0.f) {
        // Rounded up, so 0.2 seconds left still reads 1 and the text never shows 0.
        _timerText->SetText(std::to_string(static_cast<int>(std::ceil(remaining))));
        return;
    }
    _delayElapsed = true;
    _timerText->SetText("");
    _timerPill->SetActive(false);
    _closeButton->SetActive(true);
}

void BackupAdsCanvas::ShowEndScreen() {
    _endScreen->SetActive(true);
}

void BackupAdsCanvas::Close() {
    if (!_isPlaying) {
        return;
    }
    _isPlaying = false;
    // Muting sets the global volume, so it has to be undone here or the game would stay silent
    // after the ad.
    if (_isMuted) {
        ToggleMute();
    }
    // The callback is taken out of its field before it runs, so it can't be run twice. Completion
    // is reported before closing.
    if (const auto complete = std::exchange(_onComplete, {})) {
        complete(true);
    }
    if (const auto close = std::exchange(_onClose, {})) {
        close();
    }
    _onClicked = {};
    Tween::Value(this, 0.f, -CanvasHeight, SlideSeconds,
                 [panel = _panel](float y) { panel->Get<RectTransform>()->SetAnchoredPosition({0.f, y}); })
        .Unscaled()
        .OnComplete(this, [panel = _panel] { panel->SetActive(false); });
}

void BackupAdsCanvas::ToggleMute() {
    _isMuted = !_isMuted;
    Sounds::SetGlobalVolume(_isMuted ? 0.f : 1.f);
    _muteIcon->SetSprite(Art::Get(_isMuted ? "sound-off" : "sound"));
}

// The callback stays in place, so each click during the ad calls it; clicks while the panel slides
// out do nothing.
void BackupAdsCanvas::Click() {
    if (_isPlaying && _onClicked) {
        _onClicked();
    }
}

} // namespace Corvel::Sdk
