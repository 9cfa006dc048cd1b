/*
 * Runs a treasure hunt around one reusable pickup. Initialization builds the treasure and parks it
 * despawned; activation places it away from the owner and points the arrow at it; a touch by the
 * local player comes back through onCollected, which ends the power and pays. The arrow exists
 * only for a local owner and reads the time left from the PowersController. The treasure and arrow
 * hang under other parents, so the power destroys both itself.
 */
#include "powers/treasure/HiddenTreasurePower.h"

#include "characters/CharacterController.h"
#include "characters/model/ICharacterModel.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "economy/EconomyController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/collision/CollisionTypes.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"
#include "powers/core/PowersController.h"
#include "powers/spawnable/SpawnableFollower.h"
#include "sdk/ads/Placement.h"
#include "ui/framework/UIController.h"

#include <algorithm>

namespace Corvel {

namespace {

/// The local player is always the first.
constexpr int LocalPlayerId = 1;

// An empty result means the currency is still paid, but without a flying text.
std::optional<GameplayFlyingTextType> TextFor(Currency currency) {
    switch (currency) {
    case Currency::GE:
        return GameplayFlyingTextType::SubtleGems;
    case Currency::CO:
        return GameplayFlyingTextType::SubtleCoins;
    default:
        return std::nullopt;
    }
}

} // namespace

// Both triggers are subscribed, but each handler first checks whether a CustomCollisionController
// exists, so only one of the two paths responds at a time.
void SpawnableHiddenTreasure::OnWake() {
    _collider->TriggerEntered.Subscribe(this, &SpawnableHiddenTreasure::OnTriggerEntered);
    _customCollider->Entered.Subscribe(this, &SpawnableHiddenTreasure::OnCustomTriggerEntered);
}

void SpawnableHiddenTreasure::OnSpawn(Vector3 position) {
    Owner().SetLayerRecursively(GameLayers::IngameOnly);
    Spawnable::OnSpawn(position);
    // Cleared, and the node moved, before the colliders come on, so a touch they report is judged
    // at the new spot and is not refused as already collected.
    _collected = false;
    Owner().SetPosition(position);
    graphic->SetActive(true);
    _collider->SetEnabled(true);
    _customCollider->SetEnabled(true);
}

void SpawnableHiddenTreasure::OnTriggerEntered(const Handle<Collider>& other) {
    if (!CustomCollisionController::GetInstance() && other && other->Owner().Tag() == GameTags::Player) {
        OnPlayerTouched(other->Owner().Get<Player>().Get());
    }
}

void SpawnableHiddenTreasure::OnCustomTriggerEntered(const TriggerContact& contact) {
    if (CustomCollisionController::GetInstance() && contact.Kind == CollisionCategory::Head) {
        OnPlayerTouched(contact.Player.Get());
    }
}

// Both collision paths end here. A null player is ignored, and so is one whose ID is not 1,
// whoever owns the power.
void SpawnableHiddenTreasure::OnPlayerTouched(const IPlayer* player) {
    if (!_collected && player && player->ID() == LocalPlayerId) {
        DoCollect();
    }
}

void SpawnableHiddenTreasure::DoCollect() {
    if (_collected) {
        return;
    }
    // Set before the callback, so a second touch or a nested DoCollect during it cannot pay twice.
    // The callback ends the power, which may itself despawn the treasure before the call below
    // does.
    _collected = true;
    if (onCollected) {
        onCollected(*this);
    }
    OnDespawn();
}

// Also parks a newly built treasure. Marking it collected makes DoCollect refuse until the next
// OnSpawn; the node itself stays active, with its graphic and colliders off.
void SpawnableHiddenTreasure::OnDespawn() {
    _collected = true;
    Spawnable::OnDespawn();
    graphic->SetActive(false);
    _collider->SetEnabled(false);
    _customCollider->SetEnabled(false);
}

// Call before Show: until the target and controller are set, OnLateUpdate leaves the marker where
// it is. The timer is the full duration that Fill divides by.
void HiddenTreasurePowerView::Setup(Handle<Node> target, float timer, Handle<PowersController> controller) {
    _target = std::move(target);
    _totalTime = timer;
    _controller = std::move(controller);
}

void HiddenTreasurePowerView::Show() {
    if (_isVisible) {
        return;
    }
    container->SetActive(true);
    _isVisible = true;
    // A Hide still shrinking would otherwise reach its completion step and switch the container
    // off again.
    _pop.Kill();
    container->SetLocalScale(Vector3(0.f));
    _pop = Tween::Scale(*container, 1.f, PopSeconds).Ease(Ease::OutBack);
}

void HiddenTreasurePowerView::Hide() {
    if (!_isVisible) {
        return;
    }
    // Dropped at once, while the container stays active for the 0.25 seconds of shrinking, so a
    // Show during that time is not ignored.
    _isVisible = false;
    _pop.Kill();
    _pop = Tween::Scale(*container, 0.f, PopSeconds).Ease(Ease::InBack).OnComplete(this, [this] {
        container->SetActive(false);
    });
}

// The share of time left: 5 seconds of 20 give 0.25. An inactive power or a total of zero gives 0,
// which also avoids dividing by zero.
float HiddenTreasurePowerView::Fill() const {
    if (!_controller || !_controller->IsActive() || _totalTime <= 0.f) {
        return 0.f;
    }
    return std::max(0.f, _controller->ActivePowerTimeLeft()) / _totalTime;
}

// Does not look at the visible flag, so the marker keeps following its target while it shrinks
// away.
void HiddenTreasurePowerView::OnLateUpdate() {
    const Handle<Camera> camera = MainCameraVisibilityUtils::GetGameplayCamera();
    if (!_target || !_controller || !camera) {
        return;
    }
    fillImage->SetFillAmount(Fill());
    const Vector3 viewport = camera->WorldToViewportPoint(_target->Position());
    const Vector2 main = RectTransform::Of(Owner()).Size();
    // Turns viewport coordinates, 0 to 1 from a corner, into offsets from the center, where the
    // marker is anchored. On a screen 1000 wide, x 0.75 becomes 250.
    const Vector2 target{(viewport.x - 0.5f) * main.x, (viewport.y - 0.5f) * main.y};
    RectTransform& rect = RectTransform::Of(*container);
    // The depth test matters because a point behind the camera can still have x and y between 0
    // and 1.
    const bool inView =
        viewport.x >= 0.f && viewport.x <= 1.f && viewport.y >= 0.f && viewport.y <= 1.f && viewport.z >= 0.f;
    if (inView) {
        rect.SetAnchoredPosition({target.x, target.y + InViewOffset});
        // The marker floats above the treasure, so the pointer, built at its top, is turned half
        // round to point down.
        rotationContainer->SetLocalEulerAngles({0.f, 0.f, 180.f});
        return;
    }
    const Vector2 position = SpawnableFollower::EdgePosition(main, rect.Size(), target, SpawnableFollower::EdgeMargin);
    rect.SetAnchoredPosition(position);
    rotationContainer->SetLocalEulerAngles({0.f, 0.f, SpawnableFollower::PointerDegrees(position, target)});
}

void HiddenTreasurePower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    const HiddenTreasurePowerViewConfig* view = ViewConfig();
    if (!owner || !containers || !view) {
        return;
    }
    if (view->treasurePrefab) {
        _treasure = view->treasurePrefab(containers->GetContainer(ContainerEnum::PooledItems));
        _treasure->type = "HiddenTreasure";
        _treasure->onCollected = [this](const Handle<Spawnable>& treasure) { OnCollected(treasure); };
        // Hides the new treasure and turns its colliders off until the first activation.
        _treasure->OnDespawn();
    }
    if (owner->IsLocalPlayer() && view->viewPrefab) {
        if (const auto ui = ServiceController::TryGet<UIController>()) {
            ui->WhenScreenOpen<GameScreenView>(LifetimeToken(),
                                               [this](const Handle<GameScreenView>& screen) { CreateView(screen); });
        }
    }
    EventBus::GameFinishedAllModes.Subscribe(this, &HiddenTreasurePower::OnGameFinishedAllModes);
}

// The check on the existing view keeps it to one arrow if the screen is reported again. The arrow
// starts hidden; OnPowerActivated shows it.
void HiddenTreasurePower::CreateView(const Handle<GameScreenView>& screen) {
    if (screen && !_view && ViewConfig()) {
        _view = ViewConfig()->viewPrefab(screen->ScreenRect().Owner());
    }
}

void HiddenTreasurePower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (!isActive) {
        if (_view) {
            _view->Hide();
        }
        if (_treasure) {
            _treasure->OnDespawn();
        }
        return;
    }
    const Handle<IPlayer> owner = Owner();
    const auto arena = ServiceController::TryGet<PlaygroundView>();
    if (!owner || !arena || !_treasure) {
        return;
    }
    const Vector3 origin = owner->Transform().Position();
    // A square centered on the owner, reaching 25 units each way: for an owner at (10, 0) it spans
    // x -15 to 35 and y -25 to 25.
    const Rect excluded =
        Rect::FromMinSize({origin.x - ExcludedSide / 2.f, origin.y - ExcludedSide / 2.f}, {ExcludedSide, ExcludedSide});
    const std::optional<Vector2> found =
        arena->GetAvailablePositionAroundTarget(arena->WallRect(), excluded, EdgeOffset);
    if (!found) {
        Log::Error("POSITION NOT FOUND!");
    }
    // Without a free spot the treasure goes to (0, 0) and the power runs on.
    const Vector2 spot = found.value_or(Vector2{0.f, 0.f});
    _treasure->OnSpawn({spot.x, spot.y, 0.f});
    if (_view && Character() && Character()->PowerController()) {
        _view->Setup(_treasure->Owner(), Character()->Config().ActiveDuration, Character()->PowerController());
        _view->Show();
    }
}

void HiddenTreasurePower::OnCollected(const Handle<Spawnable>& /*treasure*/) {
    // Comes before the economy check, so the power ends even when nothing can be paid.
    Activate(false);
    const auto economy = ServiceController::TryGet<EconomyController>();
    if (!economy) {
        return;
    }
    // Each entry is paid and announced separately, so an id listed twice pays twice.
    for (const std::string& id : Settings().TapIds) {
        const CurrencyAmount amount = economy->GetTap(id);
        CurrenciesController::AddCurrency(amount, Placement::bonus_game, {.HudOptions = {.animated = false}});
        const std::optional<GameplayFlyingTextType> text = TextFor(amount.Currency);
        const auto texts = ServiceController::TryGet<FlyingTextController>();
        if (text && texts) {
            texts->ShowText({.Type = *text,
                             .Value = static_cast<float>(amount.Quantity),
                             .Color = CurrencySpriteHelper::GetTextColor(amount.Currency)});
        }
    }
}

// Neither this nor OnDespawn raises onCollected, so a treasure still unfound at the end pays
// nothing.
void HiddenTreasurePower::OnGameFinishedAllModes(GameMode /*mode*/) {
    if (_treasure) {
        _treasure->Owner().SetActive(false);
    }
}

void HiddenTreasurePower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    if (_treasure) {
        // The callback holds a bare pointer to this power, so it is cut before the power goes
        // away.
        _treasure->onCollected = nullptr;
        Destroy(_treasure->Owner());
    }
    if (_view) {
        Destroy(_view->Owner());
    }
}

} // namespace Corvel
