#pragma once

#include "core/services/CachedService.h"
#include "gameplay/match/spawning/Spawnable.h"

namespace Corvel {

class AttractableSpawnableService;
class CircleCollider;
class CustomCircleTrigger;
class Player;
struct TriggerContact;

/// A pickup that flies to the local player when it comes near. Collecting it is up to each kind.
class AttractableSpawnable : public Spawnable {
public:
    static constexpr float DefaultPickUpRange = 1.75f;
    /// Used while pickups fly, so that they are seen to arrive.
    static constexpr float ReducedPickUpRange = 0.25f;

    static float EaseMagnetism(float t);

    /// In place of the service's range.
    std::optional<float> customRange;
    /// How far along the attractor's z axis the flight ends.
    float attractorForwardOffset = 0.5f;

    void OnSpawn(Vector3 position) override;
    bool IsAttracted() const { return _isAttracted; }
    bool IsCollected() const { return _collected; }
    bool UsesCustomTrigger() const { return _usesCustomTrigger; }

    /// A flight of zero seconds takes the configured time.
    void AttractTo(Node& center, float moveDuration = 0.f);
    /// It comes to rest where it is.
    void TerminateAttraction();
    void SetPickUpRange(float radius);
    void DetachFromGameplay();

    // For the service.
    /// Answers whether it began to fly.
    bool TickMagnetDetection(Node& player, float rangeSqr);
    void TickGraceDetection(Node& player, float rangeSqr, float moveDuration);
    void TickMagnetMovement(float configDuration);

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// From the custom collision world. With the engine's, listen to `_collider`.
    virtual void OnHeadEntered(const Handle<Player>& /*player*/) {}
    virtual void OnMagnetizationStarted() {}
    virtual void OnMagnetizationStopped() {}

    /// The trigger of the engine's collision world and that of the custom one, both of the default range, on the
    /// pickup's own node.
    void AddPickUpTriggers(Node& root);

    Handle<CircleCollider> _collider;
    /// Optional.
    Handle<CustomCircleTrigger> _customTrigger;
    Vector3 _spawnPosition{};
    bool _collected = false;

private:
    void OnCustomTriggerEntered(const TriggerContact& contact);
    bool IsRestingWithin(const Node& player, float rangeSqr) const;
    void Unregister();

    CachedService<AttractableSpawnableService> _manager;
    Handle<Node> _attractor;
    float _t = 0.f;
    float _moveDuration = 0.f;
    bool _magnetizationOn = false;
    bool _usesCustomTrigger = false;
    bool _isAttracted = false;
};

} // namespace Corvel
