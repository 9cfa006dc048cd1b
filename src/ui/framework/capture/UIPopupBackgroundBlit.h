#pragma once

#include "core/async/AsyncBehaviour.h"
#include "ui/framework/UIRenderSuspender.h"

namespace Corvel {

class RawImage;
class UIPopupView;

/// Shows a still picture of the game behind its popup, so that the screen beneath need not be drawn.
class UIPopupBackgroundBlit final : public AsyncBehaviour {
public:
    static constexpr int DefaultMaxDimension = 1024;

    /// For a popup's template: puts the picture behind everything in its content.
    static UIPopupBackgroundBlit& AddTo(UIPopupView& popup);

    UIPopupBackgroundBlit(UIPopupView& popup, RawImage& target);

    /// The picture's longest side, in pixels.
    int MaxDimension = DefaultMaxDimension;
    /// Whether nodes with a `UIPopupBackgroundBlitIgnore` are left out.
    bool UseBlitIgnore = true;

    const Handle<RawImage>& Target() const { return _target; }
    bool HasCapture() const { return _hasCapture; }
    void SetHasCapture(bool hasCapture);

    void Capture();
    void Release();

private:
    void OnEnable() override;
    void OnDisable() override;
    Task<> RunCapture(int generation);
    Task<> WaitUntilBackgroundReady();
    void SuspendViewsBehind() const;

    Handle<UIPopupView> _popup;
    Handle<RawImage> _target;
    UIRenderSuspender _captureHide;
    int _captureGeneration = 0;
    bool _hasCapture = false;
};

} // namespace Corvel
