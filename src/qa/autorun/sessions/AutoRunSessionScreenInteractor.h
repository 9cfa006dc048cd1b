#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "qa/autorun/sessions/AutoRunSessionTemplate.h"

namespace Corvel {

class ScrollView;
class UIScreenView;

/// Works an opened screen the way a step asks: sweeps its scroll view from end to end and back.
class AutoRunSessionScreenInteractor {
public:
    static constexpr float ShortestSweepSeconds = 0.05f;

    static Task<> RunAsync(Handle<UIScreenView> screen, AutoRunSessionStep step, CancellationToken token);
    static Task<> SweepAsync(Handle<ScrollView> scroll, bool vertical, float from, float to, float seconds,
                             CancellationToken token);
    static void SetNormalized(ScrollView& scroll, bool vertical, float value);
};

} // namespace Corvel
