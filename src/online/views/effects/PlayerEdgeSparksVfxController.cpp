/*
 * Decides on each tick whether a player is scraping the arena's edge, and runs sparks, sound and
 * haptic from that. Tick measures speed from successive positions, lets contact outlive the edge
 * by a grace period, and starts the sparks once fast contact has lasted long enough. The outputs
 * follow different conditions: the haptic goes with the sparks, while the sound goes with the raw
 * edge test and ignores both the grace and the speed threshold. Both are for the local player
 * alone.
 */
#include "online/views/effects/PlayerEdgeSparksVfxController.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/match/player/parts/Steering.h"
#include "online/views/player/PlayerViewCuller.h"

#include <cmath>

namespace Corvel::Online {

namespace {

constexpr float MotionEpsilon = 0.00001f;

} // namespace

void PlayerEdgeSparksVfxController::Initialize() {
    if (!_initialized) {
        _initialized = true;
        Node& sparks = Owner().CreateChild("EdgeSparks");
        _vfxTransform = sparks;
        for (int tier = 1; tier <= 3; ++tier) {
            _sparks[static_cast<std::size_t>(tier - 1)] = EdgeEffects::BuildSparks(sparks, tier);
        }
    }
    _tier = 1;
    for (const EdgeStreamer& streamer : _sparks) {
        streamer.StopAndClear();
    }
    _hasLastPosition = false;
    _contactTimer = 0.f;
    // A full grace timer means no contact yet; starting from zero would count a player away from
    // the edge as touching it for 0.15 seconds.
    _edgeContactGraceTimer = EdgeContactGracePeriod;
    _smoothedMotion = {0.f, 1.f};
    SetHaptic(false);
    StopEdgingAudio(/*playOffSound=*/false);
    _isEmitting = false;
}

void PlayerEdgeSparksVfxController::Tick(Vector2 position, Vector2 inwardEdgeNormal, bool isAtEdge, float scale,
                                         bool isLocalPlayer, float linearSpeed, int tier, float deltaSeconds) {
    if (!_initialized) {
        Initialize();
    }
    _isLocalPlayer = isLocalPlayer;
    SetTier(tier);
    const Vector2 velocity = TrackVelocity(position, deltaSeconds);
    const float speedSq = SqrMagnitude(velocity);
    bool showsSparks = false;
    if (KeepsEdgeContact(isAtEdge, deltaSeconds)) {
        if (speedSq >= MinPlayerSpeed * MinPlayerSpeed) {
            // Time in the grace period counts too. At 60 ticks per second the threshold of 0.25
            // seconds takes about 15 ticks, and one tick below the minimum speed starts the count
            // over.
            _contactTimer += deltaSeconds;
            if (_contactTimer >= ContactThresholdSeconds) {
                UpdateSparkTransform(position, inwardEdgeNormal, velocity, scale, deltaSeconds);
                showsSparks = true;
                if (!_isEmitting) {
                    StartEmission();
                }
            }
        } else {
            _contactTimer = 0.f;
        }
    }
    if (!showsSparks && _isEmitting) {
        StopEmission();
    }
    // A speed of 3 against a linear speed of 6 gives a pace of 0.5.
    const float pace = linearSpeed > 0.f ? std::clamp(std::sqrt(speedSq) / linearSpeed, 0.f, 1.f) : 0.f;
    UpdateEdgingAudio(isAtEdge && isLocalPlayer, pace);
    SetHaptic(_isEmitting && isLocalPlayer);
}

Vector2 PlayerEdgeSparksVfxController::TrackVelocity(Vector2 position, float deltaSeconds) {
    Vector2 velocity{0.f};
    // A zero delta cannot be divided by; it yields no velocity, which Tick treats as standing
    // still.
    if (_hasLastPosition && deltaSeconds > 0.f) {
        velocity = (position - _lastPosition) / deltaSeconds;
    }
    _lastPosition = position;
    _hasLastPosition = true;
    return velocity;
}

bool PlayerEdgeSparksVfxController::KeepsEdgeContact(bool isAtEdge, float deltaSeconds) {
    if (isAtEdge) {
        _edgeContactGraceTimer = 0.f;
        return true;
    }
    _edgeContactGraceTimer += deltaSeconds;
    if (_edgeContactGraceTimer < EdgeContactGracePeriod) {
        return true;
    }
    _contactTimer = 0.f;
    return false;
}

void PlayerEdgeSparksVfxController::UpdateEdgingAudio(bool localPlayerAtEdge, float pace) {
    // The setting is read on each call, so switching gameplay sounds off ends a running sound on
    // the next tick.
    const bool wantsAudio = localPlayerAtEdge && FeatureManager::Configuration().GameplaySounds.IsEnabled();
    if (wantsAudio && !_isPlayingEdgingAudio) {
        _edgingAudio.Start();
        _isPlayingEdgingAudio = true;
    } else if (!wantsAudio && _isPlayingEdgingAudio) {
        StopEdgingAudio(/*playOffSound=*/true);
    }
    if (_isPlayingEdgingAudio) {
        _edgingAudio.UpdateVolume(pace);
    }
}

void PlayerEdgeSparksVfxController::UpdateSparkTransform(Vector2 position, Vector2 normal, Vector2 velocity,
                                                         float scale, float deltaSeconds) {
    const Vector2 direction =
        SqrMagnitude(velocity) > MinMotionMagnitudeSq ? velocity / Magnitude(velocity) : _smoothedMotion;
    // At a delta of 0.02 seconds the direction moves 0.4 of the way; from 0.05 seconds on it is
    // taken over whole.
    Vector2 smoothed =
        _smoothedMotion + (direction - _smoothedMotion) * std::clamp(deltaSeconds * MotionSmoothingRate, 0.f, 1.f);
    // A reversal can blend to nearly zero length, which cannot be normalized.
    smoothed = Magnitude(smoothed) <= MotionEpsilon ? Vector2(0.f) : Normalized(smoothed);
    _smoothedMotion = smoothed;

    // The cross product tells which way along the edge the player moves. With normal (0, 1) and
    // motion (1, 0) it is -1, so the tangent becomes (1, 0), and at scale 1 the sparks sit 0.5
    // towards the edge and 0.3 ahead of the player. Motion almost straight at or away from the
    // edge gets no forward offset.
    const float side = normal.x * smoothed.y - normal.y * smoothed.x;
    Vector2 tangent{0.f};
    if (side > ForwardOffsetTangentEngageThreshold) {
        tangent = {-normal.y, normal.x};
    } else if (side < -ForwardOffsetTangentEngageThreshold) {
        tangent = {normal.y, -normal.x};
    }
    const Vector2 placed =
        position - normal * (SideOffsetFromCharacter * scale) + tangent * (ForwardOffsetFromCharacter * scale);
    _vfxTransform->SetPosition(ToVector3(placed, 0.f));
    _vfxTransform->SetRotation(Steering::ToRotation(Steering::HeadingOf(smoothed)));
    _vfxTransform->SetLocalScale(((scale - 1.f) * VfxScaleFollowFactor + 1.f));
}

void PlayerEdgeSparksVfxController::SetTier(int tier) {
    // Any other number becomes 1, which keeps the index in Active within the array.
    const int next = tier == 3 ? 3 : tier == 2 ? 2 : 1;
    if (next == _tier) {
        return;
    }
    // Active depends on _tier, so the old streamer must be cleared before the change and the new
    // one played after it.
    if (_isEmitting) {
        Active().StopAndClear();
    }
    _tier = next;
    if (_isEmitting) {
        Active().Play();
    }
}

void PlayerEdgeSparksVfxController::StartEmission() {
    Active().StopAndClear();
    Active().Play();
    _isEmitting = true;
    if (_viewCuller) {
        _viewCuller->ReapplyIfHidden();
    }
}

void PlayerEdgeSparksVfxController::StopEmission() {
    Active().Stop();
    if (Active().Trail) {
        Active().Trail->Clear();
    }
    _isEmitting = false;
}

void PlayerEdgeSparksVfxController::Stop() {
    // A player who reappears elsewhere must not get a velocity from the jump between the two
    // places.
    _hasLastPosition = false;
    _contactTimer = 0.f;
    _edgeContactGraceTimer = EdgeContactGracePeriod;
    StopEdgingAudio(/*playOffSound=*/false);
    if (_isEmitting) {
        StopEmission();
    }
    SetHaptic(false);
}

void PlayerEdgeSparksVfxController::StopEdgingAudio(bool playOffSound) {
    if (_isPlayingEdgingAudio) {
        _edgingAudio.Stop(playOffSound);
    }
    _isPlayingEdgingAudio = false;
}

void PlayerEdgeSparksVfxController::SetHaptic(bool playing) {
    if (playing == _edgeHapticPlaying) {
        return;
    }
    // The state is recorded even without a haptic controller, so a missed start is not retried
    // until the value changes.
    _edgeHapticPlaying = playing;
    if (const auto& haptics = _hapticController.TryGet()) {
        if (playing) {
            haptics->Play(HapticGroups::EdgeSpark);
        } else {
            haptics->Stop(HapticGroups::EdgeSpark);
        }
    }
}

void PlayerEdgeSparksVfxController::OnDestroy() {
    StopEdgingAudio(/*playOffSound=*/false);
}

} // namespace Corvel::Online
