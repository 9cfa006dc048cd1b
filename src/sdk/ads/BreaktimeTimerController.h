#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/object/Event.h"

namespace Corvel {

/// Counts down to the break in a match.
// TODO(sdk/ads): everything but what the match's screen listens to
class BreaktimeTimerController final : public AsyncBehaviour, public IService {
public:
    Event<int> ClockBreakTimeTick;
    Event<> BreakTimeCanceled;

    void OnServiceInitialize() override {}
};

} // namespace Corvel
