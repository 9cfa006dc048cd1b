#pragma once

#include "core/signals/GameMode.h"
#include "engine/scene/Template.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "powers/core/PowerBase.h"

#include <string>
#include <vector>

namespace Corvel {

class CircleCollider;
class Collider;
class CustomCircleTrigger;
class GameScreenView;
class Image;
class PowersController;

struct TriggerContact;

/// The treasure on the arena: only the local player may pick it up.
class SpawnableHiddenTreasure final : public Spawnable {
public:
    static Ref<SpawnableHiddenTreasure> Build(Node& parent);

    void OnSpawn(Vector3 position) override;
    void DoCollect() override;
    void OnDespawn() override;
    bool IsCollected() const { return _collected; }

protected:
    void OnWake() override;

private:
    void OnTriggerEntered(const Handle<Collider>& other);
    void OnCustomTriggerEntered(const TriggerContact& contact);
    void OnPlayerTouched(const IPlayer* player);

    Handle<Node> graphic;
    Handle<CircleCollider> _collider;
    Handle<CustomCircleTrigger> _customCollider;
    bool _collected = true;
};

/// On the local player's match screen: an arrow to the treasure, over it when in view and at the screen's edge when
/// not, round the time left to find it.
class HiddenTreasurePowerView final : public Component {
public:
    static constexpr float InViewOffset = 200.f;
    static constexpr float PopSeconds = 0.25f;

    static Ref<HiddenTreasurePowerView> Build(Node& parent);

    void Setup(Handle<Node> target, float timer, Handle<PowersController> controller);
    void Show();
    void Hide();

    bool IsVisible() const { return _isVisible; }
    float Fill() const;

protected:
    void OnLateUpdate() override;

private:
    Handle<Node> container;
    Handle<Node> rotationContainer;
    Handle<Image> fillImage;
    Handle<Node> _target;
    float _totalTime = 0.f;
    bool _isVisible = false;
    Handle<PowersController> _controller;
    Tween _pop;
};

struct HiddenTreasurePowerSettings : PowerSettingsBase {
    /// The economy's amounts paid on collection, in order.
    std::vector<std::string> TapIds;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, TapIds)
};

struct HiddenTreasurePowerViewConfig : PowerViewConfigBase {
    Template<SpawnableHiddenTreasure> treasurePrefab = SpawnableHiddenTreasure::Build;
    Template<HiddenTreasurePowerView> viewPrefab = HiddenTreasurePowerView::Build;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase)
};

/// Hides a treasure somewhere on the arena, far from its owner, for as long as it runs; the local player who finds
/// it is paid, and the power ends.
class HiddenTreasurePower final : public TypedPowerBase<HiddenTreasurePowerSettings, HiddenTreasurePowerViewConfig> {
public:
    /// The square round the owner where the treasure never lies, and its distance from the arena's edge.
    static constexpr float ExcludedSide = 50.f;
    static constexpr float EdgeOffset = 4.f;

    PowerType Type() const override { return PowerType::HiddenTreasure; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    const Handle<SpawnableHiddenTreasure>& Treasure() const { return _treasure; }
    const Handle<HiddenTreasurePowerView>& Indicator() const { return _view; }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    void OnCollected(const Handle<Spawnable>& treasure);
    void OnGameFinishedAllModes(GameMode mode);
    void CreateView(const Handle<GameScreenView>& screen);

    Handle<SpawnableHiddenTreasure> _treasure;
    Handle<HiddenTreasurePowerView> _view;
};

} // namespace Corvel
