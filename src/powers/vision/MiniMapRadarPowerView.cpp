/*
 * Senses pickups round the player while the radar is shown, and gives each one it follows a screen
 * pointer and, where one can be had, a marker at its position. Engine and custom trigger events
 * are both resolved to a Spawnable and meet in OnAreaEntered; StartFollowing may then wait for an
 * icon before it draws on the two pools. _pendingStart holds pickups on their way in, _followed
 * those being shown. Leaving the area, being collected, a sweep or Hide ends the following. Setup
 * must run before Show, as it supplies the radius, the target and the pools.
 */
#include "powers/vision/MiniMapRadarPowerView.h"

#include "characters/CharacterController.h"
#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/canvas/RectTransform.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "gameplay/territory/collision/CollisionTypes.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "meta/events/collecttowin/CollectToWinController.h"
#include "meta/events/collecttowin/CollectToWinStateModel.h"
#include "powers/spawnable/SpawnableFollower.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"
#include "ui/sprites/AsyncSpriteLoader.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

constexpr float PopSeconds = 0.1f;
/// Shown for a collectible whose own icon could not be had.
constexpr const char* FallbackCollectibleIcon = "gift";
/// The minimap is drawn again this often while the disc moves over it.
constexpr float MinimapRenderPeriod = 0.1f;

// The collider that was touched may sit on a child node of the pickup, so the parents are searched
// when the node itself has no Spawnable.
Handle<Spawnable> SpawnableOf(const Node& node) {
    if (const Handle<Spawnable> own = node.Get<Spawnable>()) {
        return own;
    }
    return node.GetInParent<Spawnable>();
}

// Killing the tweens first matters when a pop-out is still running: its completion would
// deactivate the node that has just been shown.
void PopIn(Node& visual, Vector3 scale) {
    Tween::KillAll(visual);
    visual.SetActive(true);
    Tween::Scale(visual, scale, PopSeconds).From(Vector3(0.f)).Ease(Ease::OutBack);
}

// The node stays active for the length of the tween and is switched off when it completes.
void PopOut(Node& visual) {
    Tween::KillAll(visual);
    Node* node = &visual;
    Tween::Scale(visual, 0.f, PopSeconds).Ease(Ease::OutBack).OnComplete(node, [node] { node->SetActive(false); });
}

} // namespace

float MiniMapRadarPowerView::AreaRadius() const {
    return _areaCollider ? _areaCollider->Radius() : 0.f;
}

bool MiniMapRadarPowerView::IsFollowed(const Handle<Spawnable>& spawnable) const {
    return std::ranges::any_of(_followed, [&](const auto& entry) { return entry.first == spawnable; });
}

bool MiniMapRadarPowerView::IsPending(const Handle<Spawnable>& spawnable) const {
    return std::ranges::find(_pendingStart, spawnable) != _pendingStart.end();
}

std::vector<Handle<Spawnable>> MiniMapRadarPowerView::Followed() const {
    std::vector<Handle<Spawnable>> followed;
    for (const auto& [spawnable, follow] : _followed) {
        followed.push_back(spawnable);
    }
    return followed;
}

void MiniMapRadarPowerView::Setup(Node& owner, float radius, CharacterController& ctrl) {
    _character = ctrl;
    _radius = radius;
    // The sensing radius is the drawn radius plus ReachMargin. Both triggers must be given the
    // same value, or the two paths would disagree on what is in reach.
    _areaCollider->SetRadius(radius + ReachMargin);
    if (_customTrigger) {
        _customTrigger->Radius = radius + ReachMargin;
    }
    // Nothing is sensed until Show turns the area on.
    SetAreaEnabled(false);
    _target->SetTarget(owner);
    _minimapVisual->SetLocalScale({radius, radius, 1.f});
    _minimapVisual->SetActive(false);
    _vfxVisual->SetActive(false);
    if (_vfxArea) {
        _vfxArea->SetLocalScale(Vector3(radius));
    }
    if (const auto minimap = ServiceController::TryGet<MinimapController>(); minimap && _minimapRenderer) {
        minimap->AddRenderer(_minimapRenderer, MinimapRendererObject::Item);
    }
    // Markers are built at once, but pointers have to wait for the game screen. Until it opens
    // PointerPool_Get returns an empty handle and StartFollowing gives up on the pickup.
    MarkerPool_Init(_markerPoolSize);
    if (const auto ui = ServiceController::TryGet<UIController>()) {
        ui->WhenScreenOpen<GameScreenView>(LifetimeToken(),
                                           [this](const Handle<GameScreenView>& screen) { PointerPool_Init(screen); });
    }
    SetItemsColors();
}

// Pump towers take the zone colour of the player's skin, and event collectables the theme's
// primary colour. An item whose source is missing keeps the tint it had. The colours are read
// once, during Setup, so a later change of skin or event isn't picked up.
void MiniMapRadarPowerView::SetItemsColors() {
    const Handle<IPlayer> player = _character ? _character->Player() : Handle<IPlayer>{};
    const Handle<SkinModel> skin = player ? player->GetSkinModel() : Handle<SkinModel>{};
    for (SupportedItems& item : _supportedSpawnables) {
        if (item.Kind == ItemsType::pumptower && skin) {
            item.Tint = skin->ZoneTextureColor();
        }
        if (item.Kind == ItemsType::collect_to_win_collectable) {
            const auto collectToWin = ServiceController::TryGet<CollectToWinController>();
            if (const auto state = collectToWin ? collectToWin->CurrentStateModel() : std::nullopt;
                state && state->themeModel) {
                item.Tint = state->themeModel->PrimaryColor;
            }
        }
    }
}

void MiniMapRadarPowerView::SetAreaEnabled(bool enabled) const {
    _areaCollider->SetEnabled(enabled);
    if (_customTrigger) {
        _customTrigger->SetEnabled(enabled);
    }
}

void MiniMapRadarPowerView::Show() {
    // A new number for each showing lets a start that was waiting for its icon find out that the
    // radar has been hidden and shown again since.
    ++_session;
    // Set before the area is enabled, because OnAreaEntered drops whatever is reported while this
    // is false.
    _isShowing = true;
    SetAreaEnabled(true);
    PopIn(*_minimapVisual, {_radius, _radius, 1.f});
    PopIn(*_vfxVisual, Vector3(1.f));
}

void MiniMapRadarPowerView::Hide() {
    // Cleared first, so that nothing entering during the teardown is followed and a start still
    // waiting for its icon gives up when it resumes.
    _isShowing = false;
    PopOut(*_minimapVisual);
    PopOut(*_vfxVisual);
    SetAreaEnabled(false);
    StopFollowingAll();
    // OnUpdate asks for no more redraws once the radar is hidden, so one is requested here.
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        minimap->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
    }
}

// Switches the visuals without a tween and leaves the following alone: markers, pointers and the
// sensing area go on as before. The full scale is set again because the tween killed here may have
// stopped at any size in between.
void MiniMapRadarPowerView::SetFollowVfxVisible(bool visible) {
    Tween::KillAll(*_minimapVisual);
    _minimapVisual->SetActive(visible);
    if (visible) {
        _minimapVisual->SetLocalScale({_radius, _radius, 1.f});
    }
    Tween::KillAll(*_vfxVisual);
    _vfxVisual->SetActive(visible);
    if (visible) {
        _vfxVisual->SetLocalScale(Vector3(1.f));
    }
}

void MiniMapRadarPowerView::OnEnable() {
    CustomCollisionController* custom = CustomCollisionController::GetInstance();
    // The custom path needs both the trigger and the collision controller; without either, the
    // engine collider works alone.
    _usesCustomTrigger = _customTrigger && custom;
    if (_usesCustomTrigger) {
        _customTrigger->Entered.Subscribe(this, &MiniMapRadarPowerView::OnCustomTriggerEntered);
        _customTrigger->Exited.Subscribe(this, &MiniMapRadarPowerView::OnCustomTriggerExited);
    }
    // Pump towers sense heads in the custom world but are sensed by no trigger there: their engine colliders stay,
    // and are listened to on both paths. A pickup found both ways is followed once.
    _areaCollider->TriggerEntered.Subscribe(this, &MiniMapRadarPowerView::OnEngineTriggerEntered);
    _areaCollider->TriggerExited.Subscribe(this, &MiniMapRadarPowerView::OnEngineTriggerExited);
}

void MiniMapRadarPowerView::OnDisable() {
    if (_customTrigger) {
        _customTrigger->Entered.UnsubscribeAll(this);
        _customTrigger->Exited.UnsubscribeAll(this);
    }
    _areaCollider->TriggerEntered.UnsubscribeAll(this);
    _areaCollider->TriggerExited.UnsubscribeAll(this);
}

void MiniMapRadarPowerView::OnEngineTriggerEntered(const Handle<Collider>& other) {
    if (other) {
        OnAreaEntered(SpawnableOf(other->Owner()));
    }
}

void MiniMapRadarPowerView::OnEngineTriggerExited(const Handle<Collider>& other) {
    if (other) {
        OnAreaExited(SpawnableOf(other->Owner()));
    }
}

void MiniMapRadarPowerView::OnCustomTriggerEntered(const TriggerContact& contact) {
    // Kind is a set of bits, so a contact that carries other categories besides Pickup still
    // passes.
    if ((contact.Kind & CollisionCategory::Pickup) != 0 && contact.Other) {
        OnAreaEntered(SpawnableOf(contact.Other->Owner()));
    }
}

void MiniMapRadarPowerView::OnCustomTriggerExited(const TriggerContact& contact) {
    if ((contact.Kind & CollisionCategory::Pickup) != 0 && contact.Other) {
        OnAreaExited(SpawnableOf(contact.Other->Owner()));
    }
}

void MiniMapRadarPowerView::OnAreaEntered(const Handle<Spawnable>& spawnable) {
    // The session is passed by value, to be compared with the current one after any wait.
    if (_isShowing && spawnable && spawnable->Owner().ActiveInHierarchy()) {
        StartFollowing(spawnable, _session).Forget();
    }
}

// An exit on either path ends the following, and a second exit for the same pickup finds nothing
// left to stop.
void MiniMapRadarPowerView::OnAreaExited(const Handle<Spawnable>& spawnable) {
    if (spawnable) {
        StopFollowing(spawnable);
    }
}

// Marks the pickup as pending, loads the event's icon if it is needed, checks everything again,
// and then takes a pointer and a marker. Without a wait it runs through in one go; with one, the
// view, the session and the pickup may all have changed by the time it resumes.
Task<> MiniMapRadarPowerView::StartFollowing(Handle<Spawnable> spawnable, int sessionAtStart) {
    const CancellationToken token = _collectibleWatcher.InitTokenSource(LifetimeToken());
    ReleaseCollectibleIconHandle();
    // The pending test covers the time a load takes, when the pickup isn't in _followed yet and
    // the other trigger path may report it again.
    if (!_isShowing || !spawnable || IsFollowed(spawnable) || IsPending(spawnable)) {
        co_return;
    }
    _pendingStart.push_back(spawnable);
    // The view may be gone when a load it waited for ends.
    struct PendingMark {
        Handle<MiniMapRadarPowerView> View;
        Handle<Spawnable> Pickup;
        // Runs on every way out of the coroutine, a cancelled load included, so that the pickup
        // can be started again later.
        ~PendingMark() {
            if (View) {
                std::erase(View->_pendingStart, Pickup);
            }
        }
    } const pending{Handle<MiniMapRadarPowerView>(*this), spawnable};

    // The result points into _supportedSpawnables and is used again after the wait, so that list
    // must not be rebuilt while a load is running.
    const auto supported = std::ranges::find(_supportedSpawnables, spawnable->type, &SupportedItems::Type);
    if (supported == _supportedSpawnables.end()) {
        co_return;
    }
    // Only an event collectable without an icon of its own needs the load, and only until
    // _collectibleIcon is filled; later ones reuse that sprite. With no valid reference the code
    // goes on, and IconOf supplies the fallback.
    if (supported->Kind == ItemsType::collect_to_win_collectable && supported->Icon.empty() && !_collectibleIcon) {
        const auto collectToWin = ServiceController::TryGet<CollectToWinController>();
        const auto state = collectToWin ? collectToWin->CurrentStateModel() : std::nullopt;
        if (state && state->collectibleModel && state->collectibleModel->GameplayIconReference.RuntimeKeyIsValid()) {
            try {
                AssetHandle<Sprite> handle =
                    co_await AsyncSpriteLoader::Load(state->collectibleModel->GameplayIconReference, token);
                // This test must come before any member is touched: if the view was destroyed
                // during the load, `this` no longer points to a live object.
                if (!pending.View) {
                    co_return;
                }
                _collectibleIcon = handle.Result();
                _collectibleIconHandle = std::move(handle);
            } catch (const OperationCancelled&) {
                co_return;
            }
        }
    }
    // Repeats the earlier checks, which the wait may have made stale. If the start began in
    // session 3 and the radar was hidden and shown again meanwhile, _session is 4 and the old
    // start ends here.
    if (!_isShowing || _session != sessionAtStart || !spawnable || !spawnable->Owner().ActiveInHierarchy() ||
        IsFollowed(spawnable)) {
        co_return;
    }
    // The pointer is taken before the marker, so giving up for want of a pointer leaves no marker
    // in use. A missing marker, on the other hand, is tolerated.
    const Handle<SpawnableFollower> pointer = PointerPool_Get();
    if (!pointer) {
        co_return;
    }
    const Handle<Node> marker = MarkerPool_Get();
    if (marker) {
        const Vector3 at = spawnable->Owner().Position();
        // The marker is placed once, at the position the pickup has now, and flattened to z = 0.
        marker->SetPosition({at.x, at.y, 0.f});
        marker->SetActive(true);
    }
    pointer->Owner().SetActive(true);
    pointer->Follow(spawnable, IconOf(*supported), supported->Tint);
    _followed.emplace_back(spawnable, Follow{marker, pointer});
    const Handle<Spawnable> watched = spawnable;
    // The pickup has a single onCollected callback, so the one already there is kept and called
    // after ours. The wrapper stays in place when the following ends and may outlive the view,
    // hence the handle it tests; a call after that point stops nothing and just passes the event
    // on.
    auto previous = std::move(spawnable->onCollected);
    spawnable->onCollected = [this, handle = Handle<MiniMapRadarPowerView>(*this), watched,
                              previous](const Handle<Spawnable>& collected) {
        if (handle) {
            StopFollowing(watched);
        }
        if (previous) {
            previous(collected);
        }
    };
}

Handle<SpawnableFollower> MiniMapRadarPowerView::PointerOf(const Handle<Spawnable>& spawnable) const {
    const auto found = std::ranges::find_if(_followed, [&](const auto& entry) { return entry.first == spawnable; });
    return found == _followed.end() ? Handle<SpawnableFollower>{} : found->second.Pointer;
}

// An icon named by the item wins, then the loaded event sprite, then the fallback, which also
// serves other kinds that name no icon.
Ref<Sprite> MiniMapRadarPowerView::IconOf(const SupportedItems& item) const {
    if (!item.Icon.empty()) {
        return Art::Get(item.Icon);
    }
    if (item.Kind == ItemsType::collect_to_win_collectable && _collectibleIcon) {
        return _collectibleIcon;
    }
    return Art::Get(FallbackCollectibleIcon);
}

void MiniMapRadarPowerView::ReleaseCollectibleIconHandle() {
    // The loaded sprite stays with the entry; only the load is let go.
    _collectibleIconHandle.Release();
}

void MiniMapRadarPowerView::StopFollowing(const Handle<Spawnable>& spawnable) {
    if (!spawnable) {
        return;
    }
    // A pickup may leave while its start is still pending, before it has an entry in _followed.
    std::erase(_pendingStart, spawnable);
    const auto found = std::ranges::find_if(_followed, [&](const auto& entry) { return entry.first == spawnable; });
    if (found == _followed.end()) {
        return;
    }
    // Copied because erasing the entry invalidates the iterator. The entry goes before the marker
    // and pointer are released, so a nested call for the same pickup finds nothing.
    const Follow follow = found->second;
    _followed.erase(found);
    MarkerPool_Release(follow.Marker);
    if (follow.Pointer) {
        const Handle<SpawnableFollower> pointer = follow.Pointer;
        // The pointer stays marked as in use until the callback runs, so it can't be given to
        // another pickup before it has been hidden.
        pointer->HideImmediately([this, pointer] { PointerPool_Release(pointer); });
    }
}

void MiniMapRadarPowerView::StopFollowingAll() {
    _pendingStart.clear();
    // The entries are moved out first, so _followed is already empty while the markers and
    // pointers are being released.
    const auto followed = std::exchange(_followed, {});
    for (const auto& [spawnable, follow] : followed) {
        MarkerPool_Release(follow.Marker);
        if (const Handle<SpawnableFollower> pointer = follow.Pointer) {
            pointer->HideImmediately({});
            PointerPool_Release(pointer);
        }
    }
}

void MiniMapRadarPowerView::OnUpdate() {
    if (!_isShowing) {
        return;
    }
    // Unscaled time keeps the sweeps and redraws at their pace when the game's time is slowed or
    // stopped.
    const float now = Time::UnscaledNow();
    if (now - _lastSweep >= SweepPeriod) {
        _lastSweep = now;
        Sweep();
    }
    // At a period of 0.1 seconds this asks for at most about ten redraws a second, however high
    // the frame rate.
    if (now - _lastMinimapRender >= MinimapRenderPeriod) {
        _lastMinimapRender = now;
        if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
            minimap->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
        }
    }
}

// Catches pickups that were destroyed or deactivated without an exit or a collection being
// reported. They are gathered first and removed afterwards, since erasing from _followed inside
// the loop over it would invalidate the iteration.
void MiniMapRadarPowerView::Sweep() {
    std::vector<Handle<Spawnable>> gone;
    for (const auto& [spawnable, follow] : _followed) {
        if (!spawnable || !spawnable->Owner().ActiveInHierarchy()) {
            gone.push_back(spawnable);
        }
    }
    for (const Handle<Spawnable>& spawnable : gone) {
        const auto found = std::ranges::find_if(_followed, [&](const auto& entry) { return entry.first == spawnable; });
        if (found == _followed.end()) {
            continue;
        }
        const Follow follow = found->second;
        _followed.erase(found);
        MarkerPool_Release(follow.Marker);
        if (follow.Pointer) {
            follow.Pointer->HideImmediately({});
            PointerPool_Release(follow.Pointer);
        }
    }
}

void MiniMapRadarPowerView::MarkerPool_Init(int size) {
    if (const auto containers = ServiceController::TryGet<GameplayContainerController>()) {
        _markerParent = containers->GetContainer(ContainerEnum::PooledItems);
    }
    // Without a container no markers are built here and MarkerPool_Get returns empty handles, so
    // pickups are followed by pointers alone.
    for (int index = 0; index < size && _markerParent; ++index) {
        Node& marker = BuildMarker(*_markerParent);
        marker.SetActive(false);
        _markerPool.emplace_back(marker, false);
    }
}

// Hands out the first marker that is alive and free, or grows the pool by one that is in use from
// the start. Placing and activating it is left to the caller.
Handle<Node> MiniMapRadarPowerView::MarkerPool_Get() {
    for (auto& [marker, inUse] : _markerPool) {
        if (marker && !inUse) {
            inUse = true;
            return marker;
        }
    }
    if (!_markerParent) {
        return {};
    }
    Node& created = BuildMarker(*_markerParent);
    _markerPool.emplace_back(created, true);
    return created;
}

void MiniMapRadarPowerView::MarkerPool_Release(const Handle<Node>& marker) {
    for (auto& [pooled, inUse] : _markerPool) {
        // The test for a live entry also makes releasing an empty handle harmless, which happens
        // when a pickup was followed without a marker.
        if (pooled && pooled == marker) {
            inUse = false;
            pooled->SetActive(false);
        }
    }
}

void MiniMapRadarPowerView::MarkerPool_Destroy() {
    for (const auto& [marker, inUse] : _markerPool) {
        if (marker) {
            Destroy(*marker);
        }
    }
    _markerPool.clear();
}

void MiniMapRadarPowerView::PointerPool_Init(const Handle<GameScreenView>& gameScreen) {
    // An existing parent means the pool is already built, so a repeated call doesn't add a second
    // set of pointers.
    if (!gameScreen || _pointerParent) {
        return;
    }
    Node& parent = gameScreen->ScreenRect().Owner().CreateChild("MiniMapRadarPowerView_PointerPool");
    RectTransform& rect = parent.GetOrAdd<RectTransform>();
    // Anchors from corner to corner with zero offsets stretch the parent over the whole screen,
    // whatever its size.
    rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetOffsets({0.f, 0.f}, {0.f, 0.f});
    parent.SetLocalScale(Vector3(1.f));
    parent.SetAsFirstSibling();
    _pointerParent = parent;
    for (int index = 0; index < _pointerPoolSize; ++index) {
        PointerPool_Create(index);
    }
}

// Adds the pointer to the pool as free; a caller that wants it for itself must set the flag.
// _pointerParent must exist, because it is dereferenced without a test.
Handle<SpawnableFollower> MiniMapRadarPowerView::PointerPool_Create(int index) {
    const Ref<SpawnableFollower> pointer = SpawnableFollower::Build(*_pointerParent);
    pointer->Owner().SetName(fmt::format("SpawnableFollowerView_{}", index));
    pointer->Owner().SetAsFirstSibling();
    const Handle<IPlayer> player = _character ? _character->Player() : Handle<IPlayer>{};
    pointer->Setup(player, /*hasDynamicStatePerDistance=*/true, /*hideWhenTargetIsOnScreen=*/false);
    _pointerPool.emplace_back(pointer, false);
    return pointer;
}

Handle<SpawnableFollower> MiniMapRadarPowerView::PointerPool_Get() {
    if (!_pointerParent) {
        return {};
    }
    for (auto& [pointer, inUse] : _pointerPool) {
        if (pointer && !inUse) {
            inUse = true;
            return pointer;
        }
    }
    // The pool's size serves as the next index: with pointers 0 to 4 in the pool, the new one is
    // number 5.
    const Handle<SpawnableFollower> created = PointerPool_Create(static_cast<int>(_pointerPool.size()));
    // PointerPool_Create appends at the end, so the last entry is the new one. Nothing may be
    // added to the pool between the two lines.
    _pointerPool.back().second = true;
    return created;
}

// Expects a live pointer, as a match is dereferenced; the callers test theirs first. It is
// released before its flag is cleared, so it doesn't count as free while still tied to a pickup.
void MiniMapRadarPowerView::PointerPool_Release(const Handle<SpawnableFollower>& pointer) {
    for (auto& [pooled, inUse] : _pointerPool) {
        if (pooled == pointer) {
            pointer->Release();
            inUse = false;
        }
    }
}

void MiniMapRadarPowerView::PointerPool_Destroy() {
    for (const auto& [pointer, inUse] : _pointerPool) {
        if (pointer) {
            Destroy(pointer->Owner());
        }
    }
    _pointerPool.clear();
    if (_pointerParent) {
        Destroy(*_pointerParent);
    }
}

// Unlike StopFollowingAll this leaves the markers and the pool flags as they are, because
// OnDispose destroys both pools straight afterwards.
void MiniMapRadarPowerView::ReleasePointers() {
    for (const auto& [spawnable, follow] : _followed) {
        if (follow.Pointer) {
            follow.Pointer->HideImmediately({});
            follow.Pointer->Release();
        }
    }
    _followed.clear();
}

// Either visual may already be gone at disposal, so each handle is tested before use.
void MiniMapRadarPowerView::KillVisuals() const {
    if (_minimapVisual) {
        Tween::KillAll(*_minimapVisual);
    }
    if (_vfxVisual) {
        Tween::KillAll(*_vfxVisual);
    }
}

// The order matters: the icon load is let go first, then the followed pointers are released while
// their pool still holds them, and only then are the pools destroyed. The minimap is redrawn after
// the renderer has been removed, so that the disc doesn't linger in its picture.
void MiniMapRadarPowerView::OnDispose() {
    _collectibleWatcher.Dispose();
    ReleaseCollectibleIconHandle();
    _collectibleIcon = {};
    KillVisuals();
    ReleasePointers();
    MarkerPool_Destroy();
    PointerPool_Destroy();
    if (const auto minimap = ServiceController::TryGet<MinimapController>(); minimap && _minimapRenderer) {
        minimap->RemoveRenderer(_minimapRenderer, MinimapRendererObject::Item);
        minimap->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
    }
}

} // namespace Corvel
