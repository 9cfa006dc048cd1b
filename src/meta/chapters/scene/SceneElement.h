#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "meta/chapters/rewards/GenericChapterReward.h"

#include <functional>

namespace Corvel {

class ChapterBackgroundController;
class Node;

/// Where a streamed element of the chapter road is in its life.
enum class ElementStatus {
    Unloaded = 0,
    /// Left the spawn window: its object is gone, and it is never loaded again.
    Despawned = 1,
    Loading = 2,
    /// Its object exists in its unspawned look.
    Loaded = 3,
    Spawning = 4,
    Spawned = 5,
};

/// One thing that stands on the chapter road: it knows where it stands, and loads, shows, hides and unloads its own
/// object when the road's controller says so.
class SceneElement : public Object {
public:
    using Completion = std::function<void()>;

    /// The layer of the characters that the road shows.
    static constexpr int SceneElementsLayer = 31;

    SceneElement(int level, float depthPosition) : ZPosition(depthPosition), LevelIndex(level) {}

    /// Along the road.
    float Depth = 0.f;
    /// Road depth of the element's near edge.
    float ZPosition = 0.f;
    Handle<Node> Root;
    bool TintRemoved = false;
    ElementStatus Status = ElementStatus::Unloaded;
    /// The level (props) or node (rewards) that it belongs to.
    int LevelIndex = 0;

    float ZCenter() const { return ZPosition + Depth / 2.f; }

    /// Height above the ground line.
    virtual float BaseElevation() const = 0;
    /// Rewards stand on the rewards layer, everything else on the props layer.
    virtual bool IsReward() const { return false; }
    /// The material that draws the element once it is near, where tinting it with the distance would show.
    virtual void SetMaterial(const ChapterBackgroundController& /*controller*/) {}
    virtual void UpdateShadowPlane(ChapterBackgroundController& /*controller*/, float /*depth*/) {}
    /// Not awaited by the caller; the completion runs once the element is `Loaded`.
    virtual Task<> Load(Handle<Node> parent, Completion onComplete, CancellationToken token,
                        Handle<ChapterBackgroundController> controller) = 0;
    virtual void Unload();
    /// The root into the look from which the spawn animation starts.
    virtual void ResetRootUnspawned() = 0;

    Task<> Spawn(Completion onComplete, CancellationToken token);
    void Despawn(Completion onComplete);
    void ResetSpawn();
    void MarkDespawned() { Status = ElementStatus::Despawned; }
    void MarkLoaded() { Status = ElementStatus::Loaded; }
    void MarkSpawned() { Status = ElementStatus::Spawned; }

    static float X(RoadLane lane);

protected:
    virtual void AnimateSpawn(Completion onComplete) = 0;
    virtual void AnimateDespawn(Completion onComplete) = 0;
};

} // namespace Corvel
