#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "gameplay/arena/edge/EdgeEffects.h"
#include "gameplay/arena/edge/EdgingAudio.h"

#include <array>

namespace Corvel {
class AbstractHapticController;
} // namespace Corvel

namespace Corvel::Online {

class PlayerViewCuller;

/// The sparks and short ribbon where a player of the online match scrapes the arena's edge, with the scraping sound
/// and, for the local player, a buzz. The player's view drives it every late update.
class PlayerEdgeSparksVfxController final : public Component {
public:
    static constexpr float MinMotionMagnitudeSq = 0.25f;
    static constexpr float MotionSmoothingRate = 20.f;
    static constexpr float ForwardOffsetTangentEngageThreshold = 0.3f;
    static constexpr float EdgeContactGracePeriod = 0.15f;
    static constexpr float EdgingStalledVolumeScale = 0.35f;

    float SideOffsetFromCharacter = 0.5f;
    float ForwardOffsetFromCharacter = 0.3f;
    float MinPlayerSpeed = 2.f;
    float VfxScaleFollowFactor = 1.f;
    float ContactThresholdSeconds = 0.25f;

    explicit PlayerEdgeSparksVfxController(Handle<PlayerViewCuller> culler) : _viewCuller(std::move(culler)) {}

    bool IsEmitting() const { return _isEmitting; }
    int Tier() const { return _tier; }

    void Initialize();
    void Tick(Vector2 position, Vector2 inwardEdgeNormal, bool isAtEdge, float scale, bool isLocalPlayer,
              float linearSpeed, int tier, float deltaSeconds);
    void Stop();

private:
    void OnDestroy() override;

    const EdgeStreamer& Active() const { return _sparks[static_cast<std::size_t>(_tier - 1)]; }
    void SetTier(int tier);
    void StartEmission();
    void StopEmission();
    /// The player's velocity since the last tick; none on the first.
    Vector2 TrackVelocity(Vector2 position, float deltaSeconds);
    /// Contact lasts a short grace past the edge, so that a wobble does not cut the sparks.
    bool KeepsEdgeContact(bool isAtEdge, float deltaSeconds);
    void UpdateEdgingAudio(bool localPlayerAtEdge, float pace);
    void UpdateSparkTransform(Vector2 position, Vector2 normal, Vector2 velocity, float scale, float deltaSeconds);
    void StopEdgingAudio(bool playOffSound);
    void SetHaptic(bool playing);

    CachedService<AbstractHapticController> _hapticController;
    Handle<PlayerViewCuller> _viewCuller;
    std::array<EdgeStreamer, 3> _sparks;
    Handle<Node> _vfxTransform;
    EdgingAudio _edgingAudio;
    Vector2 _smoothedMotion{0.f, 1.f};
    Vector2 _lastPosition{0.f};
    bool _hasLastPosition = false;
    float _contactTimer = 0.f;
    float _edgeContactGraceTimer = EdgeContactGracePeriod;
    int _tier = 1;
    bool _isEmitting = false;
    bool _isLocalPlayer = false;
    bool _edgeHapticPlaying = false;
    bool _isPlayingEdgingAudio = false;
    bool _initialized = false;
};

} // namespace Corvel::Online
