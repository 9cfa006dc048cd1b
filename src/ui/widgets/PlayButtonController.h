#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/canvas/Graphic.h"
#include "engine/tween/Tween.h"
#include "ui/effects/UIShinePlayback.h"

namespace Corvel {

/// Shows the home screen's play button, with its shine, or else the home icon that stands in for it.
class PlayButtonController final : public VandorBehaviour {
public:
    /// The icon may be absent.
    explicit PlayButtonController(Handle<Node> playButton, Handle<Graphic> homeButtonImage = {})
        : _playButton(std::move(playButton)), _homeButtonImage(std::move(homeButtonImage)) {}

    void ShowPlayButton(bool animate) {
        SetShown(true);
        if (animate) {
            Tween::Scale(*_playButton, 1.f, GrowSeconds).From(StartScale).Ease(Ease::OutBack);
            DelayCall(ShineDelay, [this] { UIShinePlayback::Play(_playButton, /*reset=*/true); });
        }
    }

    void HidePlayButton() const { SetShown(false); }

private:
    static constexpr float StartScale = 0.5f;
    static constexpr float GrowSeconds = 0.4f;
    static constexpr float ShineDelay = 0.2f;

    void OnWake() override { ShowPlayButton(false); }

    void SetShown(bool isShown) const {
        _playButton->SetActive(isShown);
        if (_homeButtonImage) {
            _homeButtonImage->SetColor(Colors::White.WithAlpha(isShown ? 0.f : 1.f));
        }
    }

    Handle<Node> _playButton;
    Handle<Graphic> _homeButtonImage;
};

} // namespace Corvel
