#pragma once

#include "core/services/IService.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

namespace Corvel {

class RenderTexture;
class UIPopupBackgroundBlit;
class UIScreenView;

/// Takes the pictures that popups show behind them. Each belongs to the image that shows it.
class UIPopupBackgroundBlitService final : public Object, public IService {
public:
    void OnServiceInitialize() override;

    /// True when the blit's target shows a new picture.
    bool Capture(UIPopupBackgroundBlit& blit);

    /// The screen's size, scaled down to a longest side. Nothing for a screen without area.
    static std::optional<Vector2Int> TryGetCaptureSize(Vector2Int screen, int maxDimension);
    /// The middle part of a picture that fills the target unstretched.
    static Rect GetCoverUvRect(Vector2 textureSize, Vector2 targetSize);

private:
    void OnScreenClosed(const Handle<UIScreenView>& screen);
    Ref<RenderTexture> TakePicture(const UIPopupBackgroundBlit& blit, Vector2Int size) const;

    std::vector<Handle<UIScreenView>> _closingScreens;
};

} // namespace Corvel
