#pragma once

#include "core/async/AsyncBehaviour.h"

namespace Corvel {

/// Something that the home screen asks, in turn, whether it has anything to show.
class HomeScreenAuthorityChecker : public AsyncBehaviour {
public:
    /// True when it showed something, which ends the round.
    virtual bool CheckAndShow() = 0;
    /// Refreshes the feature's button, and shows nothing.
    virtual void UpdateEventButton() {}
};

} // namespace Corvel
