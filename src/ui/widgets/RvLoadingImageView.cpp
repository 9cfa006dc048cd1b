/*
 * Swaps a button's icon for a spinning sign while it waits for the ad service to report a video,
 * then puts the icon back. A check starts on enabling or on a tap, pauses briefly, then
 * subscribes. One tween field serves both the pause and the spin, so stopping the wait ends
 * whichever is running.
 */
#include "ui/widgets/RvLoadingImageView.h"

#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "sdk/ads/QuorvinTallixWrapper.h"

namespace Corvel {

namespace {

constexpr float CheckDelay = 0.1f;
constexpr float SpinSeconds = 0.5f;

} // namespace

RvLoadingImageView::RvLoadingImageView(Handle<Button> rvButton, Handle<Image> image, bool handleInteractivity)
    : _rvButton(std::move(rvButton)), _image(std::move(image)), _handleInteractivity(handleInteractivity) {}

RvLoadingImageView::~RvLoadingImageView() = default;

void RvLoadingImageView::OnWake() {
    // Taken before any check replaces them, since ShowReady restores the icon from these.
    _defaultSprite = _image->GetSprite();
    _defaultColor = _image->GetColor();
    _rvButton->Clicked.Subscribe(this, &RvLoadingImageView::PrepareCheckRV);
}

void RvLoadingImageView::PrepareCheckRV() {
    // Drops the earlier pause, spin and subscription, so repeated taps restart the check and never
    // stack.
    StopWaiting();
    _image->Owner().SetLocalRotation({});
    if (_handleInteractivity) {
        _rvButton->SetInteractable(false);
    }
    _currentTween = DelayCall(CheckDelay, [this] { DoCheckRV(); });
}

void RvLoadingImageView::DoCheckRV() {
    _image->SetSprite(Art::Get("refresh"));
    _image->SetColor(Colors::White);
    // One turn each half second. It is stored before subscribing, because an immediate answer must
    // find it to kill it. Exact mode matters: by the shortest way, -360 degrees is no turn at all.
    _currentTween = Tween::LocalRotate(_image->Owner(), {0.f, 0.f, -360.f}, SpinSeconds, RotateMode::Exact)
                        .Loops(Tween::Forever)
                        .Unscaled();
    if (!_ads.TryGet()) {
        return;
    }
    // It answers at once too, so a video that is ready never shows the sign.
    _ads->SubscribeOnRvLoadingComplete(this, [this](bool isAvailable) {
        // On false the sign spins on and the subscription is kept.
        if (isAvailable) {
            ShowReady();
        }
    });
}

void RvLoadingImageView::ShowReady() {
    StopWaiting();
    _image->SetSprite(_defaultSprite);
    _image->SetColor(_defaultColor);
    // The killed spin may have stopped at any angle.
    _image->Owner().SetLocalRotation({});
    if (_handleInteractivity) {
        _rvButton->SetInteractable(true);
    }
}

void RvLoadingImageView::StopWaiting() {
    _currentTween.Kill();
    if (_ads.IsValid()) {
        _ads->UnsubscribeOnRvLoadingComplete(this);
    }
}

} // namespace Corvel
