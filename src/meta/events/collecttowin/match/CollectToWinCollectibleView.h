/*
 * Declares a pooled pickup whose calls come from three sides: the engine's wake, start, update and
 * destroy hooks, the pickup hooks of AttractableSpawnable, and the pool, which uses CleanUp. Build
 * sets the node handles and OnWake reads them, so the parts must exist before the view wakes.
 */
#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/pickups/AttractableSpawnable.h"
#include "utils/pooling/IPool.h"

namespace Corvel {

class AudioManager;
class Collider;
class CollectToWinSpawnController;
class ParticleSystem;

/// The week's collectible on the playground: it bobs and wobbles until the local player drives its head into it, then
/// bursts and counts for the event. Bots pass through it.
class CollectToWinCollectibleView final : public AttractableSpawnable, public IPoolable {
public:
    static constexpr float RestShadowScaleMult = 1.f;
    static constexpr float CollectShrinkDuration = 0.3f;
    static constexpr Vector3 DefaultShadowScale{0.6f, 0.6f, 1.f};

    static Ref<CollectToWinCollectibleView> Build(Node& parent, const std::string& icon);

    void OnSpawn(Vector3 position) override;
    void ReleaseInstance() override;
    void CleanUp() override;

private:
    void OnWake() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnHeadEntered(const Handle<Player>& player) override;
    void OnMagnetizationStarted() override;
    void OnMagnetizationStopped() override;
    void OnTriggerEntered(const Handle<Collider>& other);
    void PlayPickup();
    void ScaleShadow(Vector3 to, Ease ease);

    Handle<Node> graphic;
    Handle<Node> _shadow;
    // Radians a second, since it is multiplied by the time and passed to std::sin.
    float rotationSpeed = 2.2f;
    float rotateAmount = 14.f;
    Color _color = Colors::White;
    Handle<ParticleSystem> _collectedEffect;

    Quaternion startRotation;
    // The scale that CleanUp returns to; OnWake replaces the default.
    Vector3 _initialGraphicScale{1.f};
    // Seconds from the pickup to the release; the shrink takes the first CollectShrinkDuration of
    // them.
    float _collectedEffectLifetime = 0.6f;
    float _time = 0.f;
    Tween _bob;
    Tween _shadowScaleTween;
    Tween _collectTween;
    CachedService<CollectToWinSpawnController> _spawnController;
    CachedService<AudioManager> _audio;
};

} // namespace Corvel
