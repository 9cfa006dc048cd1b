/*
 * Starts and ends the glow through animator triggers, and tints its images each frame from a
 * looping gradient.
 */
#include "powers/vision/BetterVisionScreenView.h"

#include "engine/animation/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

void BetterVisionScreenView::Activate(bool isActive) const {
    if (_anim) {
        _anim->SetTrigger(isActive ? Start : End);
    }
}

void BetterVisionScreenView::Reset() {
    _anim = Owner().Get<Animator>();
}

void BetterVisionScreenView::OnUpdate() {
    if (!_overrideColor) {
        return;
    }
    const float cycle = Time::Now() * CycleSpeed;
    // The fraction of the cycle: at 10 seconds it is 10 * 0.15 = 1.5, so t is 0.5.
    const float t = std::clamp(cycle - std::floor(cycle), 0.f, 1.f);
    const Color color = _gradient.Evaluate(t);
    for (const Handle<Image>& image : _colorImages) {
        if (image) {
            // The image keeps its own alpha, so strips of different strength stay different.
            image->SetColor(color.WithAlpha(image->GetColor().a));
        }
    }
}

} // namespace Corvel
