/*
 * Fills the local player's slot of the match interface with fixed answers. The getters report a
 * player that has not started, holds empty handles and has no points, while the action methods
 * have empty bodies. Three values can be written and are kept: the viscosity effect id, the trail
 * mask length and the first wagon's target. PartyModeGameplayController creates it on a child node
 * when the match loads and hands it out through LocalPlayer().
 */
#pragma once

#include "core/assets/AssetLease.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"

namespace Corvel {

/// The local player that the offline game's features see during a party match: it stands nowhere, owns nothing and
/// never does anything, so that they leave the online match alone.
class DummyLocalPlayer final : public Component, public IPlayer {
public:
    int ID() const override { return 0; }
    const std::string& Name() const override { return _name; }
    /// Its own node, which holds nothing else.
    Node& Transform() const override { return Owner(); }
    // True although the state flags below stay false, so code that looks for the local player
    // finds this one and then sees a player that has neither started nor died.
    bool IsLocalPlayer() const override { return true; }
    bool IsEnemyTrainSpeedboostEnabled() const override { return false; }
    bool IsStarted() const override { return false; }
    bool IsFinished() const override { return false; }
    bool IsDead() const override { return false; }
    bool IsJumping() const override { return false; }
    bool IsPumping() const override { return false; }
    bool IsInOwnZone() const override { return false; }
    bool IsInEnemyZone() const override { return false; }
    // One rather than zero, so that multiplying or dividing by the scale changes nothing.
    float CurrentScale() const override { return 1.f; }

    Handle<PlayerSpeedModel> SpeedModel() const override { return {}; }
    int ViscosityEffectId() const override { return _viscosityEffectId; }
    void SetViscosityEffectId(int id) override { _viscosityEffectId = id; }

    Handle<ZoneBase> CurrentZone() const override { return {}; }
    Handle<ZoneBase> OwnZone() const override { return {}; }
    // Returned by reference, so the empty list has to be a member that outlives the call.
    const std::vector<Vector2>& Points() const override { return _points; }
    Handle<EdgeCollider> GetTrailCollider() const override { return {}; }
    void SetTrailMaskLength(float length) override { _trailMaskLength = length; }
    std::span<const Handle<Collider>> GetAllColliders() override { return {}; }

    Handle<SkinModel> GetSkinModel() const override { return {}; }
    Handle<SkinView> GetSkinView() const override { return {}; }
    AssetLease<SkinViewConfig> ShareSkinLease() const override { return AssetLease<SkinViewConfig>::Empty(); }
    Ref<IVfxColorProvider> VfxColorProvider() const override { return {}; }
    Handle<PlayerNewVfxView> NewVfxView() const override { return {}; }
    Handle<PlayerPooledContainer> UIContainer() const override { return {}; }

    Handle<IEnemyTrain> Train() const override { return {}; }
    Handle<Node> InitialWagonTarget() const override { return _initialWagonTarget; }
    void SetInitialWagonTarget(Handle<Node> target) override { _initialWagonTarget = std::move(target); }

    // None of these calls changes what the getters say: after Die, IsDead is still false, and
    // after SetFinished, IsFinished is too.
    void DrawGivenShape(PointSpan /*shape*/, const DrawShapeOptions& /*options*/) override {}
    void SetHidden(bool /*hideCrown*/, bool /*hideName*/, bool /*hideEnemyTrain*/) override {}
    void SetVisible() override {}
    void Die(const DeathOptions& /*death*/) override {}
    void OnTriggerContact(const Handle<Collider>& /*other*/) override {}
    void SetFinished() override {}
    void AddXpGained(int /*amount*/) override {}

    float TrailMaskLength() const { return _trailMaskLength; }

private:
    // Nothing in this class writes the name or the points; they exist so that Name() and Points()
    // have something to refer to.
    std::string _name;
    std::vector<Vector2> _points;
    Handle<Node> _initialWagonTarget;
    int _viscosityEffectId = 0;
    float _trailMaskLength = 0.f;
};

} // namespace Corvel
