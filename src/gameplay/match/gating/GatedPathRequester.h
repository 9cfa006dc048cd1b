#pragma once

#include "engine/navigation/PathAgent.h"
#include "gameplay/match/gating/PathfindingActivity.h"

namespace Corvel {

/// One bot's path requests, made only while path searching is active.
class GatedPathRequester {
public:
    explicit GatedPathRequester(Handle<PathAgent> seeker = nullptr) : _seeker(std::move(seeker)) {}

    bool TryStartPath(Vector2 start, Vector2 end, PathAgent::Callback onComplete) {
        if (!_seeker || !PathfindingActivity::IsPathfindingActive()) {
            return false;
        }
        _acceptedPathId = _seeker->StartPath(start, end, std::move(onComplete));
        return true;
    }

    /// False for the answer to a request that was superseded or cancelled.
    bool IsCurrent(const NavPath& path) const { return path.Id == _acceptedPathId; }

    void Cancel() {
        _acceptedPathId.reset();
        if (_seeker) {
            _seeker->CancelCurrentPathRequest();
        }
    }

private:
    Handle<PathAgent> _seeker;
    std::optional<int> _acceptedPathId;
};

} // namespace Corvel
