#pragma once

#include "engine/math/Vector.h"
#include "utils/loading/LoadingViewBase.h"

#include <vector>

namespace Corvel {

class Image;
class RectTransform;

/// Banks of cloud that roll in from both sides, and part again.
class CloudsLoadingView final : public LoadingViewBase {
public:
    CloudsLoadingView() : LoadingViewBase({1.3f, Ease::OutSine}, {1.3f, Ease::InOutSine}) {}

    static Ref<CloudsLoadingView> Build(Node& parent);

    void Show(Action onShowComplete, float duration) override;
    /// The pointer gets through at once.
    void Hide(Action onHideComplete, float duration) override;

private:
    struct Cloud {
        Handle<RectTransform> Body;
        /// Where it waits, from where it closes.
        Vector2 Away;
        /// The coverage at which it sets off.
        float Start;
    };

    void ApplyCoverage(float coverage) override;

    std::vector<Cloud> _clouds;
    Handle<Image> _haze;
};

} // namespace Corvel
