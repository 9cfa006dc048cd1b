#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/async/AsyncWatcher.h"
#include "engine/assets/AssetHandle.h"
#include "engine/math/Color.h"
#include "ui/sprites/SupportedItems.h"

#include <string>
#include <vector>

namespace Corvel {

class CharacterController;
class CircleCollider;
class Collider;
class CustomCircleTrigger;
class FollowTarget;
class GameScreenView;
class MeshRenderer;
class Spawnable;
class SpawnableFollower;
class Sprite;
struct TriggerContact;

/// The radar of the local player: a disc that rides on it, on the minimap and on the ground, and marks every
/// supported pickup in its reach with a ring on the spot and a pointer from the screen's edge.
class MiniMapRadarPowerView final : public AsyncBehaviour {
public:
    static constexpr float SweepPeriod = 0.25f;
    /// Pickups are found this far beyond the drawn disc.
    static constexpr float ReachMargin = 5.f;

    static Ref<MiniMapRadarPowerView> Build(Node& parent);
    /// The ring that stands on a marked pickup.
    static Node& BuildMarker(Node& parent);

    void Setup(Node& owner, float radius, CharacterController& ctrl);
    void Show();
    void Hide();
    void SetFollowVfxVisible(bool visible);

    bool IsShowing() const { return _isShowing; }
    const Handle<Node>& VfxVisual() const { return _vfxVisual; }
    float AreaRadius() const;
    /// What it marks now, by pickup.
    std::vector<Handle<Spawnable>> Followed() const;
    /// The pointer of a marked pickup; none when it is not marked.
    Handle<SpawnableFollower> PointerOf(const Handle<Spawnable>& spawnable) const;
    std::size_t PointerPoolSize() const { return _pointerPool.size(); }
    const std::vector<SupportedItems>& SupportedSpawnables() const { return _supportedSpawnables; }

private:
    struct Follow {
        Handle<Node> Marker;
        Handle<SpawnableFollower> Pointer;
    };

    bool IsFollowed(const Handle<Spawnable>& spawnable) const;
    bool IsPending(const Handle<Spawnable>& spawnable) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDispose() override;

    void OnEngineTriggerEntered(const Handle<Collider>& other);
    void OnEngineTriggerExited(const Handle<Collider>& other);
    void OnCustomTriggerEntered(const TriggerContact& contact);
    void OnCustomTriggerExited(const TriggerContact& contact);
    void OnAreaEntered(const Handle<Spawnable>& spawnable);
    void OnAreaExited(const Handle<Spawnable>& spawnable);
    Task<> StartFollowing(Handle<Spawnable> spawnable, int sessionAtStart);
    void StopFollowing(const Handle<Spawnable>& spawnable);
    void StopFollowingAll();
    void SetAreaEnabled(bool enabled) const;
    void SetItemsColors();
    void Sweep();

    void MarkerPool_Init(int size);
    Handle<Node> MarkerPool_Get();
    void MarkerPool_Release(const Handle<Node>& marker);
    void MarkerPool_Destroy();
    void PointerPool_Init(const Handle<GameScreenView>& gameScreen);
    Handle<SpawnableFollower> PointerPool_Get();
    Handle<SpawnableFollower> PointerPool_Create(int index);
    void PointerPool_Release(const Handle<SpawnableFollower>& pointer);
    void PointerPool_Destroy();
    void ReleasePointers();
    void KillVisuals() const;
    void ReleaseCollectibleIconHandle();
    /// The sprite a pointer shows for an entry: its own, the collectible's loaded one, or the default gift.
    Ref<Sprite> IconOf(const SupportedItems& item) const;

    Handle<CharacterController> _character;
    float _radius = 0.f;
    float _lastSweep = 0.f;
    float _lastMinimapRender = 0.f;
    /// In the order in which they were found.
    std::vector<std::pair<Handle<Spawnable>, Follow>> _followed;
    std::vector<Handle<Spawnable>> _pendingStart;
    int _session = 0;
    AsyncWatcher _collectibleWatcher;
    AssetHandle<Sprite> _collectibleIconHandle;
    /// The current collect-to-win collectible's icon, once loaded; later follows of such pickups reuse it.
    Ref<Sprite> _collectibleIcon;
    Handle<Node> _markerParent;
    std::vector<std::pair<Handle<Node>, bool>> _markerPool;
    Handle<Node> _pointerParent;
    std::vector<std::pair<Handle<SpawnableFollower>, bool>> _pointerPool;
    Handle<FollowTarget> _target;
    Handle<CircleCollider> _areaCollider;
    Handle<CustomCircleTrigger> _customTrigger;
    Handle<Node> _minimapVisual;
    Handle<MeshRenderer> _minimapRenderer;
    Handle<Node> _vfxVisual;
    /// Scaled to the radius, under the effect that pops in and out.
    Handle<Node> _vfxArea;
    std::vector<SupportedItems> _supportedSpawnables;
    int _markerPoolSize = 3;
    int _pointerPoolSize = 3;
    bool _isShowing = false;
    bool _usesCustomTrigger = false;
};

} // namespace Corvel
