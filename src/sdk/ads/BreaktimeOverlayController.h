#pragma once

#include "core/async/AsyncBehaviour.h"

namespace Corvel {

class Image;

/// Darkens the match screen around a break's interstitial, and flies the break's clock to its middle.
class BreaktimeOverlayController final : public AsyncBehaviour {
private:
    void OnWake() override;
    Task<> Listen();
    void FadeIn(float duration);
    void FadeOut(float duration);
    void Finish();

    /// It exists only during a break, since even a clear one is costly to draw.
    Handle<Image> _overlay;
    Handle<Node> _breaktimeClock;
    Vector3 _clockPosition{};
    Vector3 _clockScale{1.f};
};

} // namespace Corvel
