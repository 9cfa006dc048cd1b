#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class ZoneBase;

/// Spreads the redrawing of zones over frames: the local player's first, then those nearest to the view.
class ZoneMeshBuildScheduler final : public Component {
public:
    static constexpr int MaxBuildsPerFrame = 2;

    /// A zone that is queued already keeps its place.
    void Enqueue(ZoneBase& zone);
    void Remove(const ZoneBase& zone);
    bool IsQueued(const ZoneBase& zone) const;

    /// How long a zone may wait that lies this far outside the view.
    static int GetAllowedDelayFrames(const ZoneBase& zone, float distanceOutside);

private:
    struct Request {
        Handle<ZoneBase> Target;
        int QueuedFrame = 0;
    };

    void OnLateUpdate() override;
    /// Of equally urgent ones, the latest. Empty when none is due.
    Handle<ZoneBase> FindMostUrgent(const Handle<ZoneBase>& except) const;

    std::vector<Request> _pending;
};

} // namespace Corvel
