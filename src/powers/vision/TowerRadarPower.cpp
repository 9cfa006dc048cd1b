/*
 * Runs two powers that work on the spawn manager's pickups. The radar keeps a list of supported
 * pickups, filled on activation and by spawn events and pruned on each update, and shares out a
 * fixed set of pointers: one per pickup while they suffice, otherwise to the nearest. The magnet
 * leaves its work to a pole, which pulls active pickups towards the owner frame by frame. Both
 * hang a glow on the owner's transform, so it has to be destroyed separately when the power or the
 * pole goes.
 */
#include "powers/vision/TowerRadarPower.h"

#include "characters/CharacterController.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Numbers.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "powers/speed/PowerTemplate.h"
#include "powers/speed/TerritorySpeedEffectView.h"
#include "ui/framework/UIController.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr std::size_t DistancesCapacity = 20;

} // namespace

Handle<SpawnableFollower> TowerRadarPower::FollowerOf(const Spawnable& spawnable) const {
    for (const Handle<SpawnableFollower>& follower : _followers) {
        // Compares addresses: it looks for this very pickup, not one of the same kind.
        if (follower && follower->Spawnable().Get() == &spawnable) {
            return follower;
        }
    }
    return nullptr;
}

void TowerRadarPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    _spawnableDistancesFromPlayer.reserve(DistancesCapacity);
    const Handle<IPlayer> owner = Owner();
    // Only the local player gets pointers; the glow below is made for other owners too.
    if (owner && owner->IsLocalPlayer() && Settings().numFollowers >= 1) {
        if (const auto ui = ServiceController::TryGet<UIController>()) {
            // The screen may open after the power has started, so CreateFollowers catches up by
            // itself when the power is already active.
            ui->WhenScreenOpen<GameScreenView>(
                LifetimeToken(), [this](const Handle<GameScreenView>& screen) { CreateFollowers(screen); });
        }
    }
    InitializeVFX();
}

void TowerRadarPower::CreateFollowers(const Handle<GameScreenView>& screen) {
    const TowerRadarPowerViewConfig* view = ViewConfig();
    // The last test keeps a second call from making another set of pointers.
    if (!screen || !view || !view->spawnableFollowerPrefab || !_followers.empty()) {
        return;
    }
    for (int index = 0; index < Settings().numFollowers; ++index) {
        const Ref<SpawnableFollower> follower = view->spawnableFollowerPrefab(screen->ScreenRect().Owner());
        follower->Setup(Owner(), view->hasDynamicScale, view->hideWhenTargetIsOnScreen);
        // Each pointer goes ahead of the screen's other children, so the last one made ends up
        // first.
        follower->Owner().SetAsFirstSibling();
        _followers.push_back(follower);
    }
    if (IsActive()) {
        OnSpawnablesUpdated();
    }
}

void TowerRadarPower::InitializeVFX() {
    const Handle<IPlayer> owner = Owner();
    if (_towerRadarVFX || !owner || !ViewConfig()) {
        return;
    }
    // The effect is set up and shown once, then its node is switched off. From there on the glow
    // is turned on and off through the node's active flag alone.
    if (Node* node = InstantiatePowerTemplate(ViewConfig()->towerRadarVFXPrefab, owner->Transform())) {
        if (const Handle<TerritorySpeedEffectView> effect = node->Get<TerritorySpeedEffectView>()) {
            effect->Setup(*owner, /*scaleWithOwner=*/false);
            effect->Show(true);
        }
        node->SetActive(false);
        node->SetLocalScale(Vector3(1.f));
        _towerRadarVFX = *node;
    }
}

void TowerRadarPower::ShowVFX() {
    const Handle<IPlayer> owner = Owner();
    // A start in mid-jump shows nothing here; ApplyJumpVfx brings the glow out on landing.
    if (!_towerRadarVFX || !owner || owner->IsJumping()) {
        return;
    }
    // A hide still under way would go on shrinking the node and switch it off at its end. The
    // scale is reset because a finished hide leaves it at 0.
    _hide.Kill();
    _towerRadarVFX->SetLocalScale(Vector3(1.f));
    _towerRadarVFX->SetActive(true);
}

void TowerRadarPower::HideVFX() {
    if (!_towerRadarVFX) {
        return;
    }
    _hide.Kill();
    // Shrinks the glow for HideSeconds and switches it off only at the end. The handle is tested
    // again there, as the node may be gone by then.
    _hide = Tween::Scale(*_towerRadarVFX, 0.f, HideSeconds).OnComplete(this, [this] {
        if (_towerRadarVFX) {
            _towerRadarVFX->SetActive(false);
        }
    });
}

void TowerRadarPower::ApplyJumpVfx() {
    const Handle<IPlayer> owner = Owner();
    const bool jumping = owner && owner->IsJumping();
    // Acts only when the jump state changes, so the glow is not shown or hidden anew on each
    // update. Without a glow the flag stays as it was.
    if (jumping == _vfxHiddenByJump || !_towerRadarVFX) {
        return;
    }
    _vfxHiddenByJump = jumping;
    if (jumping) {
        _hide.Kill();
        _towerRadarVFX->SetActive(false);
    } else {
        ShowVFX();
    }
}

bool TowerRadarPower::IsSupportedSpawnable(const Spawnable& spawnable) const {
    // Without a view config the defaults apply, so "pumptower" is still supported.
    const TowerRadarPowerViewConfig view = ViewConfig() ? *ViewConfig() : TowerRadarPowerViewConfig{};
    return std::ranges::find(view.supportedSpawnableTypes, spawnable.type) != view.supportedSpawnableTypes.end();
}

bool TowerRadarPower::TryAddSpawnable(const Handle<Spawnable>& spawnable) {
    // Refusing duplicates keeps the length of the list equal to the number of pickups, which
    // MoreFollowersThanSpawnables compares with the number of pointers.
    if (!spawnable || !IsSupportedSpawnable(*spawnable) ||
        std::ranges::find(_spawnables, spawnable) != _spawnables.end()) {
        return false;
    }
    _spawnables.push_back(spawnable);
    return true;
}

void TowerRadarPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    const auto spawns = ServiceController::TryGet<SpawnManager>();
    if (isActive) {
        ShowVFX();
        if (spawns) {
            // Spawn events tell only of new pickups, so those already out are gathered here first.
            for (const Handle<Spawnable>& spawnable : spawns->SpawnedObjects()) {
                TryAddSpawnable(spawnable);
            }
            // A repeated activation must not subscribe twice, or each spawn would be reported
            // twice.
            if (!_listensToSpawns) {
                spawns->OnSpawned.Subscribe(this, &TowerRadarPower::OnNewSpawnable);
                _listensToSpawns = true;
            }
        }
        OnSpawnablesUpdated();
        return;
    }
    // The next activation starts as if on the ground; if the owner is jumping then, ApplyJumpVfx
    // notices the change.
    _vfxHiddenByJump = false;
    HideVFX();
    _spawnables.clear();
    // The pointers are hidden but kept, ready for the next activation.
    for (const Handle<SpawnableFollower>& follower : _followers) {
        if (follower && follower->Spawnable()) {
            follower->Hide({});
        }
    }
    if (spawns && _listensToSpawns) {
        spawns->OnSpawned.UnsubscribeAll(this);
    }
    _listensToSpawns = false;
}

void TowerRadarPower::OnNewSpawnable(const Handle<Spawnable>& spawnable) {
    if (TryAddSpawnable(spawnable)) {
        OnSpawnablesUpdated();
    }
}

void TowerRadarPower::RemoveSpawnable(const Handle<Spawnable>& spawnable) {
    std::erase(_spawnables, spawnable);
    for (const Handle<SpawnableFollower>& follower : _followers) {
        if (follower && follower->Spawnable() == spawnable) {
            follower->Hide({});
        }
    }
    // The removal may leave few enough pickups for each to have its own pointer.
    OnSpawnablesUpdated();
}

void TowerRadarPower::ForgetCollected() {
    // The lost pickups are gathered first, because RemoveSpawnable erases from _spawnables and
    // would upset a loop running over it.
    std::vector<Handle<Spawnable>> gone;
    for (const Handle<Spawnable>& spawnable : _spawnables) {
        // A pickup whose node is inactive counts as gone even while its handle is still valid.
        if (!spawnable || !spawnable->Owner().ActiveInHierarchy()) {
            gone.push_back(spawnable);
        }
    }
    for (const Handle<Spawnable>& spawnable : gone) {
        RemoveSpawnable(spawnable);
    }
}

void TowerRadarPower::OnSpawnablesUpdated() {
    // Equal numbers pass too: 2 pointers and 2 pickups are paired here, while with 3 pickups the
    // choice is left to AssignClosestFollowers in the update.
    if (!MoreFollowersThanSpawnables()) {
        return;
    }
    for (const Handle<Spawnable>& spawnable : _spawnables) {
        FollowSpawnable(spawnable);
    }
}

Handle<SpawnableFollower> TowerRadarPower::GetUnusedFollower() const {
    for (const Handle<SpawnableFollower>& follower : _followers) {
        // A pointer that still holds a pickup but no longer shows counts as free.
        if (follower && (!follower->Spawnable() || !follower->IsShowing())) {
            return follower;
        }
    }
    return nullptr;
}

void TowerRadarPower::FollowSpawnable(const Handle<Spawnable>& spawnable) {
    // A pickup that already has a pointer keeps it, so OnSpawnablesUpdated can run over the whole
    // list again and again.
    if (!spawnable || FollowerOf(*spawnable)) {
        return;
    }
    if (const Handle<SpawnableFollower> follower = GetUnusedFollower()) {
        follower->Follow(spawnable, nullptr);
    }
}

void TowerRadarPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    ApplyJumpVfx();
    // Comes before the count is compared: with 2 pointers and 3 pickups, collecting one leaves 2,
    // and RemoveSpawnable has already paired them when the test below returns.
    ForgetCollected();
    if (MoreFollowersThanSpawnables()) {
        return;
    }
    _timeSinceLastRefresh += deltaTime;
    // Any positive delta passes, so the nearest are chosen afresh on each such update; a delta of
    // 0 changes nothing.
    if (_timeSinceLastRefresh > 0.f) {
        _timeSinceLastRefresh = 0.f;
        AssignClosestFollowers();
    }
}

// Gives the first pointer the nearest pickup, the second the next nearest, and so on. Before the
// pointers exist the count is 0 and nothing happens.
void TowerRadarPower::AssignClosestFollowers() {
    const Vector3 origin = Character() ? Character()->Owner().Position() : Vector3(0.f);
    _spawnableDistancesFromPlayer.clear();
    for (const Handle<Spawnable>& spawnable : _spawnables) {
        if (spawnable) {
            const Vector3 position = spawnable->Owner().Position();
            const Vector2 offset{position.x - origin.x, position.y - origin.y};
            // The squared distance sorts the same way and saves the root: an offset of (3, 4) is
            // stored as 25. Height on z is left out.
            _spawnableDistancesFromPlayer.emplace_back(Dot(offset, offset), spawnable);
        }
    }
    // Pickups at equal distance keep their order in the list, so a tie does not make pointers swap
    // targets.
    std::ranges::stable_sort(_spawnableDistancesFromPlayer, {},
                             &decltype(_spawnableDistancesFromPlayer)::value_type::first);
    const std::size_t count = std::min(_followers.size(), _spawnableDistancesFromPlayer.size());
    for (std::size_t index = 0; index < count; ++index) {
        const Handle<Spawnable>& target = _spawnableDistancesFromPlayer[index].second;
        // Follow is called only for a new target, not again for the one the pointer already has.
        if (_followers[index] && _followers[index]->Spawnable() != target) {
            _followers[index]->Follow(target, nullptr);
        }
    }
}

void TowerRadarPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (const auto spawns = ServiceController::TryGet<SpawnManager>(); spawns && _listensToSpawns) {
        spawns->OnSpawned.UnsubscribeAll(this);
    }
    // The member list is emptied before the pointers are destroyed, so nothing can reach them
    // through it meanwhile.
    for (const Handle<SpawnableFollower>& follower : std::exchange(_followers, {})) {
        if (follower) {
            Destroy(follower->Owner());
        }
    }
    if (_towerRadarVFX) {
        Destroy(*_towerRadarVFX);
    }
}

std::string ObjectMagnetPowerSettings::UpgradableParameterValue() const {
    // Rounds to one decimal: 5.26 becomes 52.6, then 53, then 5.3.
    return Numbers::Format(Math::Round(AttractionRadius * 10.f) / 10.f, "0.#");
}

Ref<ObjectMagnetAttractionPole> ObjectMagnetAttractionPole::Build(Node& parent) {
    Draft root(parent, "ObjectMagnetAttractionPole");
    auto& pole = root->Add<ObjectMagnetAttractionPole>();
    root->Add<FollowTarget>();
    return root.Wake(pole);
}

void ObjectMagnetAttractionPole::Setup(const Handle<IPlayer>& owner, float radius, float force,
                                       const std::string& aura) {
    _owner = owner;
    _radius = radius;
    _force = force;
    // A later call renews the owner, radius and force but keeps the aura already made.
    if (!_aura && owner) {
        if (Node* node = InstantiatePowerTemplate(aura, owner->Transform())) {
            if (const Handle<TerritorySpeedEffectView> effect = node->Get<TerritorySpeedEffectView>()) {
                effect->Setup(*owner, /*scaleWithOwner=*/false);
                effect->Show(true);
            }
            node->SetActive(false);
            _aura = *node;
        }
    }
}

void ObjectMagnetAttractionPole::Activate(bool newState) {
    _isActive = newState;
    if (_aura) {
        _aura->SetActive(newState);
    }
}

void ObjectMagnetAttractionPole::OnDestroy() {
    // The aura stands on the owner, which outlives the magnet.
    if (_aura) {
        Destroy(*_aura);
    }
}

void ObjectMagnetAttractionPole::OnUpdate() {
    const auto spawns = ServiceController::TryGet<SpawnManager>();
    if (!_isActive || !_owner || _owner->IsDead() || !spawns) {
        return;
    }
    // The pull is measured from the owner itself, not from the pole's own node.
    const Vector2 pole = _owner->Transform().Position2D();
    const float step = _force * Time::Delta();
    // Unlike the radar, the magnet does not look at the pickup's type.
    for (const Handle<Spawnable>& item : spawns->SpawnedObjects()) {
        if (!item || !item->Owner().ActiveInHierarchy()) {
            continue;
        }
        Node& node = item->Owner();
        const Vector2 toPole = pole - node.Position2D();
        const float distance = glm::length(toPole);
        // Stopping at HoldDistance also keeps the division below away from a distance of 0.
        if (distance > _radius || distance <= HoldDistance) {
            continue;
        }
        // Moves the pickup by the step, but never past HoldDistance. With a step of 0.02 and a
        // distance of 0.51 it moves only 0.01 and comes to rest 0.5 from the owner.
        node.SetPosition2D(node.Position2D() + toPole / distance * std::min(step, distance - HoldDistance));
    }
}

void ObjectMagnetPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    // If anything is lacking, no pole is made and the other methods, which test for it, do nothing
    // more.
    if (owner && containers && ViewConfig() && ViewConfig()->attractionPole) {
        _attractionPole = ViewConfig()->attractionPole(containers->GetContainer(ContainerEnum::Player, owner->ID()));
        // Radius and force are handed over as values here; the pole does not read the settings
        // itself.
        _attractionPole->Setup(owner, Settings().AttractionRadius, Settings().AttractionForce,
                               ViewConfig()->attractionVFXPrefab);
    }
}

void ObjectMagnetPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (_attractionPole) {
        _attractionPole->Activate(isActive);
    }
}

void ObjectMagnetPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_attractionPole) {
        // The pole's OnDestroy takes the aura on the owner away with it.
        Destroy(_attractionPole->Owner());
    }
}

} // namespace Corvel
