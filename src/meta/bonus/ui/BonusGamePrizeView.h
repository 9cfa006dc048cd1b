#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/pickups/AttractableSpawnable.h"
#include "meta/bonus/BonusGamePrizeType.h"

#include <string_view>

namespace Corvel {

class BonusGamePrizeAnimator;
class Collider;
class CoreGameplaySfxController;
class MainCameraController;
class MeshRenderer;

/// A prize on the bonus arena: the local player's touch takes it, with a buzz and a sound, and its animator moves it.
class BonusGamePrizeView : public AttractableSpawnable {
public:
    static constexpr float EnterViewportInset = 0.05f;
    static constexpr float SwapViewportInset = -0.1f;
    static constexpr float HoleMagnetRange = 2.45f;

    /// The template of every kind; the pool stamps the kind on each instance.
    static Ref<Spawnable> Build(Node& parent);

    BonusGamePrizeType PrizeType() const { return _prizeType; }
    /// Also puts on the kind's model.
    void SetPrizeType(BonusGamePrizeType type);

    void OnSpawn(Vector3 position) override;
    void DoCollect() override;
    /// As the replacement in a kind swap.
    void OnSwapSpawn(Vector3 position, bool deferred, float elapsed);
    /// Answers how long the sink still runs; the caller releases the instance after it.
    float PlaySwapDespawn(bool deferred, float elapsed);
    void PlayRevertEnter(float elapsed);
    bool IsInViewport(Vector3 position, float inset) const;
    bool IsInSwapViewport() const { return IsInViewport(Owner().Position(), SwapViewportInset); }
    void SetRingSuppressed(bool suppressed);
    void SetShadowVisible(bool visible);
    bool IsPowerup() const { return BonusGamePrizeTypes::IsPowerup(_prizeType); }
    std::string_view GetSound() const;
    const Handle<BonusGamePrizeAnimator>& Animator() const { return _animator; }

protected:
    void OnWake() override;
    void OnHeadEntered(const Handle<Player>& player) override;
    void OnMagnetizationStarted() override;
    void OnMagnetizationStopped() override;
    void OnTouched(const Handle<Player>& player, bool isPlayerTagged);

private:
    void SetGemMotion(bool isGem);
    void OnTriggerEntered(const Handle<Collider>& other);
    void PowerupShrink();
    void Collect();

    CachedService<CoreGameplaySfxController> _coreGameplaySfx;
    CachedService<MainCameraController> _mainCameraController;
    Vector3 _initialPosition{};
    Handle<Node> graphic;
    Handle<BonusGamePrizeAnimator> _animator;
    Handle<Node> _glow;
    Handle<Node> _shadow;
    Handle<MeshRenderer> _model;
    float _powerupCollectShrinkDuration = 0.1f;
    Vector3 _restScale{1.f};
    Tween _powerupShrink;
    float _enterViewportInset = EnterViewportInset;
    float _enterOffset = 0.f;
    BonusGamePrizeType _prizeType = BonusGamePrizeType::Coins;
};

} // namespace Corvel
