#pragma once

#include "core/async/AsyncBehaviour.h"

namespace Corvel {

/// Something that the home screen asks, in turn, whether it has anything to show.
// TODO(meta/home): ask them, SkinUnlockChecker included
class HomeScreenAuthorityChecker : public AsyncBehaviour {
public:
    /// True when it showed something, which ends the round.
    virtual bool CheckAndShow() = 0;
};

} // namespace Corvel
