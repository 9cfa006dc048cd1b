/*
 * Turns a coverage from 0 to 1 into the haze's opacity and the clouds' offsets, and adds sounds to
 * the base class's show and hide.
 */
#include "utils/loading/CloudsLoadingView.h"

#include "appservices/audio/AudioManager.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Scalar.h"

namespace Corvel {

namespace {

/// The haze fills the gaps between the clouds only as they meet.
constexpr float HazeStart = 0.6f;

} // namespace

void CloudsLoadingView::Show(Action onShowComplete, float duration) {
    LoadingViewBase::Show(std::move(onShowComplete), duration);
    AudioManager::TryPlay("CloudsIn");
}

void CloudsLoadingView::Hide(Action onHideComplete, float duration) {
    LoadingViewBase::Hide(std::move(onHideComplete), duration);
    GetCanvasGroup().SetBlocksRaycasts(false);
    AudioManager::TryPlay("CloudsOut");
}

void CloudsLoadingView::ApplyCoverage(float coverage) {
    // Clear until 0.6, then half of the full opacity at a coverage of 0.8.
    _haze->SetAlpha(Math::InverseLerp(HazeStart, 1.f, coverage));
    for (const Cloud& cloud : _clouds) {
        // A cloud with a Start of 0.2 has half its way left at a coverage of 0.6. At full coverage
        // the offset is zero whatever the Start, so late clouds still arrive together with the
        // others.
        cloud.Body->SetAnchoredPosition(cloud.Away * (1.f - Math::InverseLerp(cloud.Start, 1.f, coverage)));
    }
}

} // namespace Corvel
