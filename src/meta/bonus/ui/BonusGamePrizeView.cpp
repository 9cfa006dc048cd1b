/*
 * Takes one prize from its spawn to its collection, and tells the animator which motion to play on
 * the way. OnWake records the rest pose and OnSpawn returns the graphic to it. Touches from the
 * collider and from OnHeadEntered meet in OnTouched, which leads through Collect to DoCollect,
 * where the feedback plays, the listener is told and the prize despawns. Hole mode replaces the
 * usual fly-off with a drop, and a magnet collects a powerup at once.
 */
#include "meta/bonus/ui/BonusGamePrizeView.h"

#include "appservices/audio/CoreGameplaySfxController.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/camera/MainCameraController.h"
#include "core/services/ServiceController.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "features/FeatureManager.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/hud/InGameGemAnimation.h"
#include "gameplay/match/player/Player.h"
#include "meta/bonus/powerups/BonusGameClockRingSwap.h"
#include "meta/bonus/ui/BonusGamePrizeAnimator.h"
#include "meta/bonus/ui/BonusGamePrizeModels.h"

namespace Corvel {

namespace {

constexpr float HoleDropDepth = 8.f;
constexpr float HoleDropSeconds = 0.25f;
constexpr float HoleDropScale = 0.8f;
constexpr float AttractionSeconds = 0.2f;
constexpr float ShadowRestScale = 0.5f;
constexpr float GlowRestScale = 0.7f;

bool IsHoleMode() {
    return FeatureManager::Configuration().BonusGameHole.IsEnabled();
}

std::string_view FallbackSound(BonusGamePrizeType type) {
    using enum BonusGamePrizeType;
    switch (type) {
    case Gems:
    case GemsSmall:
    case GemsMedium:
    case GemsBig:
        return "Gem_Counter";
    case Clock:
    case ClockBig:
        return "Notification";
    case Magnet:
        return "MagnetCollected";
    case Multiplier:
        return "MultiplierCollected";
    default:
        return "Coin_Pickup";
    }
}

} // namespace

void BonusGamePrizeView::OnWake() {
    Owner().SetLayerRecursively(GameLayers::IngameOnly);
    // Taken at wake, before this class starts any tween that would change the pose.
    _initialPosition = graphic->LocalPosition();
    _restScale = Owner().LocalScale();
    if (IsHoleMode()) {
        customRange = HoleMagnetRange;
    }
    attractorForwardOffset = 0.f;
    if (_collider) {
        _collider->TriggerEntered.Subscribe(this, &BonusGamePrizeView::OnTriggerEntered);
    }
}

void BonusGamePrizeView::SetPrizeType(BonusGamePrizeType type) {
    _prizeType = type;
    const bool clock = type == BonusGamePrizeType::Clock || type == BonusGamePrizeType::ClockBig;
    if (clock && !Owner().Get<BonusGameClockRingSwap>()) {
        Owner().Add<BonusGameClockRingSwap>();
    }
    if (_model) {
        _model->SetMesh(BonusGamePrizeModels::Get(type));
        SetGemMotion(type == BonusGamePrizeType::Gems);
    }
}

// Goes by what the node already carries, so repeated calls for the same kind neither stack a
// second motion nor restart the first.
void BonusGamePrizeView::SetGemMotion(bool isGem) {
    Node& model = _model->Owner();
    const Handle<InGameGemAnimation> motion = model.Get<InGameGemAnimation>();
    if (isGem && !motion) {
        model.Add<InGameGemAnimation>();
    } else if (!isGem && motion) {
        DestroyImmediate(*motion);
    }
    // A gem turns by itself; the spin that the other prizes share would turn it twice.
    _animator->SetIdleMode(isGem ? BonusGamePrizeAnimator::IdleMode::None : BonusGamePrizeAnimator::IdleMode::Spin);
}

void BonusGamePrizeView::OnSpawn(Vector3 position) {
    AttractableSpawnable::OnSpawn(position);
    if (!graphic->ActiveSelf()) {
        graphic->SetActive(true);
    }
    // A hole drop still running would pull the graphic down again after the reset, and its
    // completion would hide it.
    if (IsHoleMode()) {
        Tween::KillAll(*graphic);
    }
    graphic->SetLocalPosition(_initialPosition);
    graphic->SetLocalScale(1.f);
    if (_powerupShrink.IsActive()) {
        _powerupShrink.Kill();
        _powerupShrink = {};
        Owner().SetLocalScale(_restScale);
    }
    if (_animator) {
        _animator->OnSpawned(IsInViewport(position, _enterViewportInset), _enterOffset);
    }
}

// OnSpawn takes no inset or offset, so they are passed through members and put back afterwards, or
// the next ordinary spawn would start its entrance part way. With 0.1 elapsed, the animator gets
// an offset of 0.1 here and 0 next time.
void BonusGamePrizeView::OnSwapSpawn(Vector3 position, bool deferred, float elapsed) {
    _enterViewportInset = deferred ? 0.f : SwapViewportInset;
    _enterOffset = elapsed;
    OnSpawn(position);
    _enterViewportInset = EnterViewportInset;
    _enterOffset = 0.f;
}

// Answers how long the sink still runs. Without an animator, or out of view, there is nothing to
// watch: the answer is 0 and the prize is not detached.
float BonusGamePrizeView::PlaySwapDespawn(bool deferred, float elapsed) {
    if (!_animator || !IsInViewport(Owner().Position(), deferred ? 0.f : SwapViewportInset)) {
        return 0.f;
    }
    DetachFromGameplay();
    return _animator->PlayDespawn(elapsed);
}

void BonusGamePrizeView::PlayRevertEnter(float elapsed) {
    if (_animator) {
        _animator->OnSpawned(/*playEnter=*/true, elapsed);
    }
}

// Viewport coordinates run from 0 to 1, and the inset trims that share off each side. At 0.1, a
// point at x = 0.05 is out and one at 0.5 is in. Without a camera nothing counts as in view, so a
// spawn skips its entrance.
bool BonusGamePrizeView::IsInViewport(Vector3 position, float inset) const {
    const auto main = _mainCameraController.TryGet();
    const Handle<Camera> camera = main ? main->GetCamera() : Handle<Camera>{};
    if (!camera) {
        return false;
    }
    const Vector3 point = camera->WorldToViewportPoint(position);
    return inset < point.x && point.x < 1.f - inset && inset < point.y && point.y < 1.f - inset;
}

// A prize with a custom trigger ignores its collider here. OnHeadEntered skips this check and
// always reports a tagged player.
void BonusGamePrizeView::OnTriggerEntered(const Handle<Collider>& other) {
    if (UsesCustomTrigger() || !other) {
        return;
    }
    OnTouched(other->Owner().Get<Player>(), other->Owner().Tag() == GameTags::Player);
}

void BonusGamePrizeView::OnHeadEntered(const Handle<Player>& player) {
    OnTouched(player, true);
}

void BonusGamePrizeView::OnTouched(const Handle<Player>& player, bool isPlayerTagged) {
    if (_collected) {
        return;
    }
    if (player && player->OwnerID() == 1) {
        Collect();
    }
    // Collect does not end the method, so in hole mode the drop still starts after the prize was
    // collected. Collecting asks for owner id 1, while the drop asks only for the player tag.
    if (!IsHoleMode() || !isPlayerTagged) {
        return;
    }
    // It drops into the hole in place of flying off.
    if (_animator) {
        _animator->StopIdle();
    }
    // The callback keeps its own handle, to check that the node still exists when the drop ends.
    // OnSpawn switches the graphic on again.
    const Handle<Node> drop = graphic;
    Tween::LocalMoveZ(*graphic, HoleDropDepth, HoleDropSeconds).Ease(Ease::InSine).OnComplete(this, [drop] {
        if (drop) {
            drop->SetActive(false);
        }
    });
    Tween::Scale(*graphic, HoleDropScale, HoleDropSeconds);
}

void BonusGamePrizeView::Collect() {
    // Set first, so that a touch arriving while the listener or the despawn runs is turned away by
    // OnTouched.
    _collected = true;
    DoCollect();
}

void BonusGamePrizeView::DoCollect() {
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>()) {
        haptics->Play(HapticGroups::GameplayPickupSmall);
    }
    if (const auto sfx = _coreGameplaySfx.TryGet()) {
        sfx->PlayTuned(GetSound());
    }
    if (IsPowerup()) {
        PowerupShrink();
    } else if (_animator && !IsHoleMode()) {
        _animator->OnCollected();
    }
    // The listener is called before OnDespawn, so it still sees the prize in place.
    if (onCollected) {
        onCollected(this);
    }
    OnDespawn();
}

std::string_view BonusGamePrizeView::GetSound() const {
    const auto sfx = _coreGameplaySfx.TryGet();
    // Either a missing service or a kind it has no sound for leaves this empty, and the fallback
    // is used.
    const auto sound = sfx ? sfx->GetBonusPrizeSound(_prizeType) : std::nullopt;
    return sound ? *sound : FallbackSound(_prizeType);
}

void BonusGamePrizeView::PowerupShrink() {
    if (_animator) {
        _animator->StopIdle();
    }
    _powerupShrink.Kill();
    _powerupShrink = Tween::Scale(Owner(), 0.f, _powerupCollectShrinkDuration).Ease(Ease::InQuad).Link(Owner());
}

void BonusGamePrizeView::OnMagnetizationStarted() {
    if (IsPowerup()) {
        // This path does not pass through OnTouched, so it needs its own check against collecting
        // twice.
        if (!_collected) {
            Collect();
        }
        return;
    }
    if (_animator) {
        _animator->StopIdle();
    }
    for (const Handle<Node>& part : {_shadow, _glow}) {
        if (part) {
            Tween::Scale(*part, 0.f, AttractionSeconds).Ease(Ease::InSine).Link(*part);
        }
    }
}

void BonusGamePrizeView::OnMagnetizationStopped() {
    if (_animator) {
        _animator->StartIdle();
    }
    if (_shadow) {
        // The pull may break off with the scale anywhere between rest and zero, so the shadow and
        // the glow return to fixed rest scales, 0.5 and 0.7.
        Tween::Scale(*_shadow, ShadowRestScale, AttractionSeconds).Ease(Ease::OutCubic).Link(*_shadow);
    }
    if (_glow) {
        Tween::Scale(*_glow, GlowRestScale, AttractionSeconds).Ease(Ease::OutCubic).Link(*_glow);
    }
}

void BonusGamePrizeView::SetRingSuppressed(bool suppressed) {
    if (_animator) {
        _animator->SetRingSuppressed(suppressed);
    }
}

void BonusGamePrizeView::SetShadowVisible(bool visible) {
    if (_animator) {
        _animator->SetShadowVisible(visible);
    }
}

} // namespace Corvel
