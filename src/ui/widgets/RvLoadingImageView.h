#pragma once

#include "core/async/VandorBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Button;
class QuorvinTallixWrapper;
class Sprite;

/// Spins a loading sign in place of a video button's icon until a video is ready.
class RvLoadingImageView final : public VandorBehaviour {
public:
    /// With `handleInteractivity` the button is locked meanwhile.
    RvLoadingImageView(Handle<Button> rvButton, Handle<Image> image, bool handleInteractivity = false);
    ~RvLoadingImageView() override;

    /// Looks again in a moment; a tap on the button does so too.
    void PrepareCheckRV();

private:
    void OnWake() override;
    void OnEnable() override { PrepareCheckRV(); }
    void OnDisable() override { StopWaiting(); }
    void DoCheckRV();
    void ShowReady();
    void StopWaiting();

    CachedService<QuorvinTallixWrapper> _ads;
    Handle<Button> _rvButton;
    Handle<Image> _image;
    bool _handleInteractivity;
    Ref<Sprite> _defaultSprite;
    Color _defaultColor;
    Tween _currentTween;
};

} // namespace Corvel
