#pragma once

#include "online/views/kit/MatchEventListener.h"

namespace Corvel::Online {

/// Switches its node off when the online match ends.
class DisableOnMatchFinished final : public MatchEventListener {
private:
    Subscriptions Listen(LockstepMatchRunner& runner) override;
};

} // namespace Corvel::Online
