/*
 * Builds and runs a mine that is placed by a spawner instead of a thrower. OnSpawn resets it, the
 * spawn animation flies it to its target and arms the collider on landing, and OnTimerUpdated
 * drains its lifespan. A contact or the end of that lifespan sets the collected flag, which shuts
 * out further contacts. Despawn then waits for the closing effect where it can be seen. The owner
 * and lifespan have to be set from outside, and a life counter keeps delayed calls from reaching a
 * later spawn.
 */
#include "powers/paint/mines/SpawnablePaintMine.h"

#include "engine/physics/CircleCollider.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "powers/paint/mines/PaintMineParts.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float TriggerRadius = 1.1f;
/// Nearer than this to the camera's target, its hits are shown.
constexpr float LocalViewDistance = 25.f;
// Height of the jump at its middle, in units.
constexpr float JumpPower = 3.f;
constexpr float PunchStrength = 0.5f;
constexpr float PunchSeconds = 0.25f;
constexpr float PunchDelay = 0.1f;
constexpr float DespawnDelay = 1.f;
// Both the length of the shrink and the wait before release, so the two end together.
constexpr float ExpireSeconds = 0.25f;
constexpr Color Ink = Color::Hex(0x232A4D);

} // namespace

// The parts in the tinted list follow SetColor; the marker and the cap keep their ink colour.
// OnWake subscribes to the collider, so the fields are filled before waking.
Ref<SpawnablePaintMine> SpawnablePaintMine::Build(Node& parent) {
    Draft root(parent, "SpawnablePaintMine");
    auto& mine = root->Add<SpawnablePaintMine>();
    Node& marker = root->CreateChild("Marker");
    MeshRenderer::Build(marker, PaintMineParts::Timer(1.f))->SetTint(Ink.WithAlpha(0.6f));
    Node& air = root->CreateChild("Air");
    Node& jump = air.CreateChild("Jump");
    mine._tinted.push_back(MeshRenderer::Build(jump, PaintMineParts::Blob()));
    Node& ground = root->CreateChild("Ground");
    mine._tinted.push_back(MeshRenderer::Build(ground, PaintMineParts::Body()));
    MeshRenderer::Build(ground, PaintMineParts::Cap())->SetTint(Ink);
    Node& timer = root->CreateChild("Timer");
    mine._timerRenderer = MeshRenderer::Build(timer, PaintMineParts::Timer(1.f));
    Node& hit = root->CreateChild("Hit");
    std::vector<Handle<Renderer>> renderers;
    mine._hitVfx = PaintMineParts::BuildBurst(hit, renderers);
    Node& splash = root->CreateChild("Splash");
    mine._tinted.push_back(MeshRenderer::Build(splash, PaintMineParts::Timer(1.f)));
    mine._collider = root->Add<CircleCollider>();
    mine._collider->SetTrigger(true);
    mine._collider->SetRadius(TriggerRadius);
    mine._groundMarker = marker;
    mine._airGroup = air;
    mine._jumpContainer = jump;
    mine._groundGroup = ground;
    mine._timerGroup = timer;
    mine._hitGroup = hit;
    mine._splashContainer = splash;
    return root.Wake(mine);
}

void SpawnablePaintMine::OnWake() {
    _collider->TriggerEntered.Subscribe(this, &SpawnablePaintMine::OnTriggerEntered);
}

void SpawnablePaintMine::SetLifespan(float duration) {
    _totalLifespan = duration;
    // Both start equal: the total stays as the divisor for the timer while the other runs down.
    _lifespan = duration;
}

// Call SetOwner first: the effect colours come from the owner, and without one nothing changes.
// The meshes are drawn opaque whatever alpha the colour has.
void SpawnablePaintMine::SetColor(Color color) {
    if (!_owner) {
        return;
    }
    _hitVfx->ApplyVfxColors(_owner->VfxColorProvider(), color);
    for (const Handle<MeshRenderer>& renderer : _tinted) {
        renderer->SetTint(color.WithAlpha(1.f));
    }
}

void SpawnablePaintMine::OnSpawn(Vector3 position) {
    // Makes any release still waiting from an earlier life void.
    ++_life;
    Owner().SetLayerRecursively(GameLayers::IngameOnly);
    Owner().SetPosition(position);
    _collected = false;
    // Stays off through the flight, so nobody can set the mine off before it lands.
    _collider->SetEnabled(false);
    _airGroup->SetActive(true);
    for (const Handle<Node>& group : {_groundGroup, _groundMarker, _hitGroup, _splashContainer}) {
        group->SetActive(false);
    }
    // An expired mine was shrunk to nothing, so a reused one needs its scale back.
    _groundGroup->SetLocalScale(1.f);
    SetTimer(1.f);
}

// The flight time is fixed when this is called, from where the mine then is, so OnSpawn has to
// place it first. Ten units at 5 units a second take 2 seconds. The lower bounds avoid a division
// by zero and a flight of no length.
Tween SpawnablePaintMine::GetSpawnAnimation(Vector3 target, float velocity, float radius) {
    const float seconds = std::max(Distance(Owner().Position(), target), 0.01f) / std::max(velocity, 0.01f);
    return Tween::Sequence()
        .AppendCallback(this,
                        [this, target] {
                            _groundMarker->SetPosition(target);
                            _groundMarker->SetActive(true);
                        })
        .Append(Tween::Move(Owner(), target, seconds).Ease(Ease::Linear))
        .Join(Tween::Progress(this, seconds,
                              [this](float t) {
                                  Vector3 position = _jumpContainer->LocalPosition();
                                  // A parabola toward -z, which is up: at t = 0.25 the blob is at
                                  // -2.25, at t = 0.5 at its peak of -3, and at t = 1 back at 0
                                  // for the landing. Only the inner node moves, so the straight
                                  // travel of the mine is undisturbed.
                                  position.z = -JumpPower * 4.f * t * (1.f - t);
                                  _jumpContainer->SetLocalPosition(position);
                              }))
        .AppendCallback(this,
                        [this, radius] {
                            _airGroup->SetActive(false);
                            _groundMarker->SetActive(false);
                            _groundGroup->SetActive(true);
                            // Sized now, though the splash stays hidden until the mine is set off.
                            _splashContainer->SetLocalScale(radius);
                            // From here on the mine is armed.
                            _collider->SetEnabled(true);
                            _timerGroup->SetActive(true);
                            SetTimer(1.f);
                        })
        .Append(Tween::PunchScale(*_groundGroup, Vector3(PunchStrength), PunchSeconds, /*vibrato=*/0)
                    .Delay(PunchDelay)
                    .Ease(Ease::OutBack))
        .Pause();
}

// With 4 of 10 seconds left the ring shows 0.4. SetLifespan has to come before the first update:
// both values start at -1, which would count as expired at once.
void SpawnablePaintMine::OnTimerUpdated(float deltaTime) {
    _lifespan -= deltaTime;
    SetTimer(_totalLifespan > 0.f ? std::clamp(_lifespan / _totalLifespan, 0.f, 1.f) : 0.f);
    // A collected mine is already on its way out, so running out of time must not despawn it
    // again.
    if (_lifespan <= 0.f && !_collected) {
        Despawn();
    }
}

void SpawnablePaintMine::SetTimer(float fraction) {
    // A straight blend between the two ends: 1 gives -5, 0.5 gives -2.36 and 0 gives 0.28.
    _timerOffset = TimerEmptyValue + fraction * (TimerFullValue - TimerEmptyValue);
    _timerRenderer->SetMesh(PaintMineParts::Timer(fraction));
}

void SpawnablePaintMine::OnTriggerEntered(const Handle<Collider>& other) {
    if (other && other->Owner().Tag() == GameTags::Player) {
        OnHeadEntered(Handle<IPlayer>(other->Owner().Get<PlayerBase>()));
    }
}

// The owner's own contact collects the mine, while a rival's kills the rival and uses the mine up.
// Dead players and contacts after the first are ignored.
void SpawnablePaintMine::OnHeadEntered(const Handle<IPlayer>& player) {
    if (!_owner || _collected || !player || player->IsDead()) {
        return;
    }
    if (player->ID() == _owner->ID()) {
        DoCollect();
        return;
    }
    PaintMineParts::KillRival(*player, _owner);
    PlayHitAnimation();
    Despawn();
}

// Tests and sets the flag in one step, so a second contact cannot collect again. The mine does not
// despawn itself here; it is handed to onCollected.
void SpawnablePaintMine::DoCollect() {
    // Nobody to burst it for: the spawn system's own pick-ups count as contacts too.
    if (!_owner || std::exchange(_collected, true)) {
        return;
    }
    PlayHitAnimation();
    if (_owner && _owner->IsLocalPlayer()) {
        PaintMineParts::PlayCollectFeedback(*this);
    }
    if (onCollected) {
        onCollected(Handle<Spawnable>(*this));
    }
}

// The local player sees the hits of their own mines at any distance, and others' only within 25
// units.
bool SpawnablePaintMine::IsCloseToLocalView() const {
    return (_owner && _owner->IsLocalPlayer()) ||
           VFXUtilities::IsCloseToMainPlayer(Owner().Position(), LocalViewDistance);
}

void SpawnablePaintMine::PlayHitAnimation() {
    if (!IsCloseToLocalView()) {
        return;
    }
    _hitGroup->SetActive(true);
    _hitVfx->Restart();
    _splashContainer->SetActive(true);
    _timerGroup->SetActive(false);
}

void SpawnablePaintMine::Despawn() {
    float delay = DespawnDelay;
    // Has to be tested before the flag is set below, which would make an expiry look like a
    // collection. An expired mine shrinks for 0.25 seconds; one that was set off gets a full
    // second for its burst.
    if (!_collected && _lifespan <= 0.f) {
        Tween::Scale(*_groundGroup, 0.f, ExpireSeconds).Ease(Ease::OutQuad);
        delay = ExpireSeconds;
    }
    // Shuts out contacts and the timer while the release is pending.
    _collected = true;
    const auto finish = [this] {
        OnDespawn();
        ReleaseInstance();
        OnMineDespawned.Raise(*this);
    };
    if (!IsCloseToLocalView()) {
        // Nobody would see the closing effect, so there is nothing to wait for.
        finish();
        return;
    }
    // If the mine despawns in life 1 and is spawned again before the delay ends, the counter reads
    // 2 and the old call does nothing.
    DelayCall(delay, [this, finish, life = _life] {
        if (life == _life) {
            finish();
        }
    });
}

} // namespace Corvel
