#pragma once

#include "engine/assets/Assets.h"

namespace Corvel {

/// Sets the priority of background loading, and restores the previous one when it goes out of scope.
class BackgroundLoadingPriorityScope {
public:
    explicit BackgroundLoadingPriorityScope(LoadingPriority newPriority) {
        Assets::SetBackgroundLoadingPriority(newPriority);
    }
    BackgroundLoadingPriorityScope(const BackgroundLoadingPriorityScope&) = delete;
    BackgroundLoadingPriorityScope& operator=(const BackgroundLoadingPriorityScope&) = delete;
    ~BackgroundLoadingPriorityScope() { Assets::SetBackgroundLoadingPriority(_previousPriority); }

private:
    LoadingPriority _previousPriority = Assets::BackgroundLoadingPriority();
};

} // namespace Corvel
