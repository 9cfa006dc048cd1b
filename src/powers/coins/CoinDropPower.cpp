/*
 * Sends a wave out from the owner that makes the other players it strikes drop coins, and runs
 * those coins until they are collected or expire. The power opens a field on activation; the field
 * reports struck players, and a thrower scatters coins around them. A coin can be collected only
 * after it has landed and settled, and it raises OnCollected, on which the power pays a local
 * owner. A local player who is struck also loses the coins' worth.
 */
#include "powers/coins/CoinDropPower.h"

#include "appservices/audio/CoreGameplaySfxController.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/services/ServiceController.h"
#include "economy/EconomyController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/physics/CircleCollider.h"
#include "engine/scene/Node.h"
#include "gameplay/GameTags.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/collision/CollisionTypes.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "powers/fields/PowerFieldView.h"
#include "powers/speed/PowerTemplate.h"
#include "powers/throwables/PowerObjectThrowableImpactPreview.h"

namespace Corvel {

namespace {

// Takes gains and losses alike; a loss is passed as a negative amount.
void ShowCoinsText(int amount) {
    if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
        texts->ShowText({.Type = GameplayFlyingTextType::SubtleCoins,
                         .Value = static_cast<float>(amount),
                         .Color = CurrencySpriteHelper::GetTextColor(Currency::CO)});
    }
}

/// What one coin is worth, from the economy.
CurrencyAmount CoinValue(std::string_view tapId) {
    const auto economy = ServiceController::TryGet<EconomyController>();
    return economy ? economy->GetTap(tapId) : CurrencyAmount{};
}

} // namespace

void CoinDropProjectile::OnWake() {
    // Both collision systems are subscribed, but each handler first checks whether the custom
    // controller exists, so only one of them acts on a touch.
    _collider->TriggerEntered.Subscribe(this, &CoinDropProjectile::OnTriggerEntered);
    _customCollider->Entered.Subscribe(this, &CoinDropProjectile::OnCustomTriggerEntered);
}

void CoinDropProjectile::SetColliderEnabled(bool enabled) const {
    _collider->SetEnabled(enabled);
    _customCollider->SetEnabled(enabled);
}

// Makes a used coin ready for another throw. Pending timers and the exit tween go first, so they
// cannot expire or despawn the new throw, and the scale that the exit took to 0 is restored.
// _collected is true in flight because it also means that the coin cannot be collected yet.
void CoinDropProjectile::Setup(const Handle<IPlayer>& player, Vector3 startPosition, float throwDuration) {
    PowerObjectThrowableView::Setup(player, startPosition, throwDuration);
    _timer.Kill();
    _exit.Kill();
    _groundAnimator->SetLocalScale(Vector3(1.f));
    _collected = true;
    SetColliderEnabled(false);
}

// Two timers follow each other in the same _timer field: the settling time, then the lifetime.
// Killing _timer therefore stops whichever is running. A coin left alone is gone after
// SettleSeconds + _lifetime + ExitSeconds.
void CoinDropProjectile::OnImpact() {
    _airGroup->SetActive(false);
    _groundGroup->SetActive(true);
    _timer = DelayCall(SettleSeconds, [this] {
        _collected = false;
        SetColliderEnabled(true);
        _timer = DelayCall(_lifetime, [this] { Expire(); });
    });
}

// Closes the coin to collectors before the exit starts, so it cannot be picked up while it
// shrinks.
void CoinDropProjectile::Expire() {
    _collected = true;
    SetColliderEnabled(false);
    PlayExit();
}

void CoinDropProjectile::PlayExit() {
    _exit.Kill();
    _exit = Tween::Scale(*_groundAnimator, 0.f, ExitSeconds).Ease(Ease::InBack).OnComplete(this, [this] { Despawn(); });
}

void CoinDropProjectile::OnTriggerEntered(const Handle<Collider>& other) {
    if (!CustomCollisionController::GetInstance() && other && other->Owner().Tag() == GameTags::Player) {
        TryCollect(other->Owner().Get<Player>());
    }
}

// Only a contact of the Head category collects; other kinds are ignored.
void CoinDropProjectile::OnCustomTriggerEntered(const TriggerContact& contact) {
    if (CustomCollisionController::GetInstance() && contact.Kind == CollisionCategory::Head) {
        TryCollect(contact.Player);
    }
}

void CoinDropProjectile::TryCollect(const Handle<Player>& player) {
    if (_collected || !player || player->IsDead()) {
        return;
    }
    // The flag is set before anything else happens, so a second touch during the pick-up is turned
    // away. Killing the timer keeps the lifetime from expiring a coin that is already leaving.
    _collected = true;
    SetColliderEnabled(false);
    _timer.Kill();
    AbstractHapticController::TryPlay(HapticGroups::GameplayPickupSmall);
    if (const auto sfx = ServiceController::TryGet<CoreGameplaySfxController>()) {
        sfx->PlayTuned("Coin_Pickup");
    }
    OnCollected.Raise(*this);
    PlayExit();
}

// Can end a coin at any stage, so it closes the coin and stops both the timer and the tween before
// the base class takes over.
void CoinDropProjectile::Despawn() {
    _collected = true;
    SetColliderEnabled(false);
    _timer.Kill();
    _exit.Kill();
    PowerObjectThrowableView::Despawn();
}

std::string CoinDropPowerSettings::UpgradableParameterValue() const {
    return OneDecimal(Radius);
}

CoinDropPowerViewConfig::CoinDropPowerViewConfig() {
    PowerObjectThrowerViewConfig.projectilePrefab = CoinDropProjectile::Build;
    PowerObjectThrowerViewConfig.impactPreview = nullptr;
    PowerObjectThrowerViewConfig.poolSize = 10;
    PowerObjectThrowerViewConfig.throwAroundDistance = 3.f;
    PowerObjectThrowerViewConfig.throwAroundMinDistance = 2.f;
    PowerObjectThrowerViewConfig.throwAroundAngleBetweenProjectiles = 30.f;
    PowerObjectThrowerViewConfig.throwAroundMinAngleBetweenProjectiles = 12.f;
    PowerObjectThrowerViewConfig.throwAroundIterationPerProjectile = 12;
}

// The fallback is static, so the returned reference stays valid after the call, also for the
// callback that captures it in DropCoinsOnTargetPlayer.
const CoinDropPowerViewConfig& CoinDropPower::View() const {
    static const CoinDropPowerViewConfig none;
    return ViewConfig() ? *ViewConfig() : none;
}

void CoinDropPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    // One draw from the shared stream seeds the power's own stream, which then picks the coin
    // counts.
    _random = RandomStream(Random::Stream().NextBits());
    const Handle<IPlayer> owner = Owner();
    const CoinDropPowerViewConfig& view = View();
    if (owner) {
        // The field is made only for a power with an owner. Without it, activation does nothing.
        _powerField = PowerFieldView::Instantiate(view.CoinDropWaveViewPrefab, ContainerEnum::PooledItems);
    }
    if (_powerField) {
        _powerField->Setup(owner, Settings().Radius, view.openDuration, view.closeDuration,
                           [this](const Handle<Player>& player, bool isOwner) { OnPlayerStruck(player, isOwner); }, {});
    }
    _coinsThrower = MakeRef<PowerObjectThrower>();
    _coinsThrower->Setup(owner, view.PowerObjectThrowerViewConfig);
}

// Only switching on has an effect here. Switching off does not cut short a wave that is already
// out, which runs for its own WaveDuration.
void CoinDropPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    const Handle<IPlayer> owner = Owner();
    if (!isActive || !owner || !_powerField) {
        return;
    }
    _powerField->ActivateAround(owner, true, /*animateOpen=*/true, /*animateClose=*/false, View().WaveDuration);
}

// The field reports the owner as well, who is left out here and neither shakes nor drops coins.
void CoinDropPower::OnPlayerStruck(const Handle<Player>& player, bool isOwner) {
    if (!player || isOwner) {
        return;
    }
    VFXUtilities::ShakeTargetPlayer(Handle<IPlayer>(player), 0.25f, 0.5f);
    DropCoinsOnTargetPlayer(player);
}

void CoinDropPower::DropCoinsOnTargetPlayer(const Handle<Player>& player) {
    if (!player || player->IsDead() || !_coinsThrower) {
        return;
    }
    const CoinDropPowerViewConfig& view = View();
    // The + 1 is there so that MaxSpawnCount itself can be drawn: limits of 3 and 5 are passed as
    // 3 and 6.
    const int count = _random.Range(view.MinSpawnCount, view.MaxSpawnCount + 1);
    _coinsThrower->ThrowAroundPosition(player->Owner().Position(), count,
                                       [this, &view](PowerObjectThrowableView& thrown) {
                                           if (auto* coin = dynamic_cast<CoinDropProjectile*>(&thrown)) {
                                               coin->SetLifetime(view.SpawnedCoinLifetime);
                                               coin->OnCollected.Subscribe(this, &CoinDropPower::OnPrizeCollected);
                                           }
                                       });
    // Every struck player has scattered coins by now, but only the local player's balance is
    // charged.
    if (!player->IsLocalPlayer()) {
        return;
    }
    // Nothing is taken from a player who cannot cover the loss, and so nothing is shown.
    const int lost = count * CoinValue(view.coinTapId).Quantity;
    const auto match = ServiceController::TryGet<GameplayController>();
    if (match && match->SpendInGameCurrency(*player, lost)) {
        ShowCoinsText(-lost);
    }
}

void CoinDropPower::OnPrizeCollected(const Handle<CoinDropProjectile>& coin) {
    if (coin) {
        // The same coin can be thrown again and is then subscribed again; a subscription left over
        // from this pick-up would pay for it twice.
        coin->OnCollected.UnsubscribeAll(this);
    }
    const Handle<IPlayer> owner = Owner();
    const CurrencyAmount value = CoinValue(View().coinTapId);
    // Pays only when the power's owner is the local player and the coin's value is in the CO
    // currency.
    if (!owner || !owner->IsLocalPlayer() || value.Currency != Currency::CO) {
        return;
    }
    if (const auto match = ServiceController::TryGet<GameplayController>()) {
        match->AddGameplayCoins(value.Quantity);
    }
    ShowCoinsText(value.Quantity);
}

// The field's callback holds a pointer to this power, so the field is destroyed along with it.
void CoinDropPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_powerField) {
        Destroy(_powerField->Owner());
    }
    if (_coinsThrower) {
        _coinsThrower->Dispose();
    }
}

} // namespace Corvel
