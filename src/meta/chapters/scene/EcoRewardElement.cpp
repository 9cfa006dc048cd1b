/*
 * Puts a currency reward on the road as a single sprite and drives its grow and shrink tweens.
 * Load creates the node through the controller and leaves it flat; the base class's Spawn and
 * Despawn then call the animations here and pass in completions that move the status on.
 */
#include "meta/chapters/scene/EcoRewardElement.h"

#include "engine/async/Waits.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"

namespace Corvel {

namespace {

constexpr float ChestElevation = 0.5f;
constexpr float PileElevation = -0.1f;
constexpr int SortingOrder = 3;

} // namespace

EcoRewardElement::EcoRewardElement(CurrencyAmount ecoTap, int level, float depth, RoadLane lane)
    : SceneElement(level, depth),
      Tap(ecoTap),
      _lane(lane),
      _baseElevation(ecoTap.IsChest() ? ChestElevation : PileElevation) {}

// The node, its sprite and the Loaded status are all set before the wait, so onComplete runs a
// frame after the element became Loaded.
Task<> EcoRewardElement::Load(Handle<Node> /*parent*/, Completion onComplete, CancellationToken token,
                              Handle<ChapterBackgroundController> controller) {
    Status = ElementStatus::Loading;
    Node& pile = controller->InstantiateEcoElement({X(_lane), ZCenter()}, BaseElevation());
    pile.SetName(Tap.ToString());
    _renderer = pile.Get<SpriteRenderer>();
    if (_renderer) {
        _renderer->SetSprite(controller->LoadEcoSprite(Tap));
        _renderer->SetSortingOrder(SortingOrder);
    }
    Root = pile;
    ResetRootUnspawned();
    Status = ElementStatus::Loaded;
    co_await Wait::NextFrame(token);
    if (onComplete) {
        onComplete();
    }
}

void EcoRewardElement::ResetRootUnspawned() {
    if (Root) {
        // A pile starts at (0.8, 0, 0.8) and a chest at (0.48, 0, 0.48); the zero height hides
        // both.
        Root->SetLocalScale(UnspawnedScale * TargetScale());
    }
}

void EcoRewardElement::SetMaterial(const ChapterBackgroundController& controller) {
    if (_renderer) {
        _renderer->SetMaterial(controller.NoTintSpriteMaterial());
    }
}

void EcoRewardElement::AnimateSpawn(Completion onComplete) {
    const float target = TargetScale();
    Tween::ScaleX(*Root, target, 0.2f).Ease(Ease::InBack);
    Tween::ScaleZ(*Root, target, 0.2f).Ease(Ease::InBack);
    // The height takes longest, 0.3 s against 0.2 s, so the completion hangs on it.
    Tween::ScaleY(*Root, target, 0.3f).Ease(Ease::OutBack).OnComplete(this, std::move(onComplete));
}

void EcoRewardElement::AnimateDespawn(Completion onComplete) {
    Tween::Scale(*Root, 0.f, 0.2f).Ease(Ease::InBack).OnComplete(this, [this, onComplete = std::move(onComplete)] {
        // Has to come before onComplete, since the base class's completion destroys Root and
        // clears it.
        ResetRootUnspawned();
        if (onComplete) {
            onComplete();
        }
    });
}

} // namespace Corvel
