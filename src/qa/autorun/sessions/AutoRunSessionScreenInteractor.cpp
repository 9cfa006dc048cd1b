/*
 * Moves a screen's scroll view over time without player input. RunAsync picks the view and its
 * axis, then awaits SweepAsync twice per cycle, there and back, and each frame of a sweep places
 * the content through SetNormalized. Cancellation during a frame wait is caught here, so the
 * caller resumes normally.
 */
#include "qa/autorun/sessions/AutoRunSessionScreenInteractor.h"

#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "ui/framework/UIScreenView.h"

namespace Corvel {

Task<> AutoRunSessionScreenInteractor::RunAsync(Handle<UIScreenView> screen, AutoRunSessionStep step,
                                                CancellationToken token) {
    if (step.Interaction != AutoRunScreenInteraction::ScrollThrough || !screen) {
        co_return;
    }
    const Handle<ScrollView> scroll = screen->Owner().GetInChildren<ScrollView>(Search::IncludeInactive);
    if (!scroll) {
        VandorLogger::LogWarning("No ScrollRect on '" + screen->TypeName() + "'; skipping scroll.",
                                 LogCategory::AutoRun);
        co_return;
    }
    const int cycles = std::max(step.ScrollCycles, 1);
    const float sweep = std::max(step.ScrollSeconds, ShortestSweepSeconds);
    // Vertical wins when both axes scroll and also when neither does; horizontal is used only when
    // it is the sole axis.
    const bool vertical = scroll->Scrolls(VerticalAxis) || !scroll->Scrolls(HorizontalAxis);
    // A vertical list starts at its top, a horizontal one at its left.
    const float start = vertical ? 1.f : 0.f;
    const float end = vertical ? 0.f : 1.f;
    for (int cycle = 0; cycle < cycles && !token.IsCancelled(); ++cycle) {
        co_await SweepAsync(scroll, vertical, start, end, sweep, token);
        co_await SweepAsync(scroll, vertical, end, start, sweep, token);
    }
}

Task<> AutoRunSessionScreenInteractor::SweepAsync(Handle<ScrollView> scroll, bool vertical, float from, float to,
                                                  float seconds, CancellationToken token) {
    float elapsed = 0.f;
    while (elapsed < seconds && !token.IsCancelled()) {
        if (!scroll) {
            co_return;
        }
        // Unscaled time keeps the sweep's length independent of the game's time scale. A quarter
        // of a second into a one-second sweep from 1 to 0, the position is 1 + (0 - 1) * 0.25 =
        // 0.75.
        elapsed += Time::UnscaledDelta();
        const float t = Math::Clamp01(elapsed / seconds);
        SetNormalized(*scroll, vertical, from + (to - from) * t);
        try {
            co_await Wait::NextFrame(token);
        } catch (const OperationCancelled&) {
            break;
        }
    }
    // Also reached after a cancellation, so the list rests exactly at the sweep's end and not
    // part-way.
    if (scroll) {
        SetNormalized(*scroll, vertical, to);
    }
}

void AutoRunSessionScreenInteractor::SetNormalized(ScrollView& scroll, bool vertical, float value) {
    // Leftover inertia would otherwise carry the content away from the position set next.
    scroll.SetVelocity({});
    scroll.SetNormalizedPosition(vertical ? VerticalAxis : HorizontalAxis, value);
}

} // namespace Corvel
