/*
 * Switches a skin between its three particle effects and restarts the idle one on each landing.
 * `Initialize` picks the style, shows its effect alone and sorts it; `Clear` undoes this, and can
 * be followed by another `Initialize`. A slow effect in world space is replaced by a copy outside
 * the character, which `CurrentEffect` then prefers to the template. The copy belongs to this
 * helper and is disposed of whenever the style is set anew or cleared.
 */
#include "skins/view/PremiumSkinVfxHelper.h"

#include "core/camera/UiCameraController.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace Corvel {

namespace {

constexpr int IdleSortingOffset = 3;

/// A copy of the effect, and of those below it, that keeps its local place.
Handle<ParticleSystem> CopyEffect(ParticleSystem& source, Node& parent) {
    const Node& original = source.Owner();
    const Handle<ParticleSystem> copy = ParticleSystem::Build(parent, original.Name(), source.Effect());
    copy->Owner().SetLocalPosition(original.LocalPosition());
    copy->Owner().SetLocalRotation(original.LocalRotation());
    copy->GetRenderer().SetSortingOrder(source.GetRenderer().SortingOrder());
    // Goes down only through children that are particle systems themselves; what hangs below a
    // plain node is not copied.
    for (const Ref<Node>& child : original.Children()) {
        if (const Handle<ParticleSystem> below = child->Get<ParticleSystem>()) {
            CopyEffect(*below, copy->Owner());
        }
    }
    return copy;
}

} // namespace

void PremiumSkinVfxHelper::Initialize(int sorting, Handle<Node> skinTransform, SkinVfxType type) {
    const CancellationToken token = InitMainTokenSource();
    // Has to come before `CurrentEffect`, which would otherwise return the old copy instead of the
    // template.
    DisposeNodeOf(std::exchange(_slowFxInstance, nullptr));
    // Unsubscribing first keeps a single subscription however often this is called.
    OnJump.Unsubscribe(this, &PremiumSkinVfxHelper::Impact);
    OnJump.Subscribe(this, &PremiumSkinVfxHelper::Impact);
    _currentType = type;

    const Handle<ParticleSystem> effect = CurrentEffect();
    ShowOnly(effect);
    if (!effect) {
        return;
    }
    if (type == SkinVfxType::Idle) {
        // The idle effect ignores the caller's `sorting`, and is not played here: `Impact` and
        // `ResumeCurrent` do that.
        SetOrder(*effect, IdleSortingOffset);
        return;
    }
    effect->Play();
    if (type == SkinVfxType::Slow) {
        // Sorted before it is detached, since the copy takes over the order that the template has
        // at that moment.
        SetOrder(*effect, sorting);
        if (_styles.IsWorldSpace) {
            DetachSlowAsync(std::move(skinTransform), token).Forget();
        }
    }
}

// The skin may not be in its place in the tree yet, so this waits until it has a grandparent,
// which becomes the parent of the copy. The template is hidden, or both would show.
Task<> PremiumSkinVfxHelper::DetachSlowAsync(Handle<Node> skinTransform, CancellationToken token) {
    const auto isPlaced = [skinTransform] {
        return skinTransform && skinTransform->Parent() && skinTransform->Parent()->Parent();
    };
    co_await WaitUntil(isPlaced, token);
    _styles.SlowFx->Owner().SetActive(false);
    _slowFxInstance = CopyEffect(*_styles.SlowFx, *skinTransform->Parent()->Parent());
    _slowFxInstance->Owner().SetLayerRecursively(UiCameraController::UiLayer);
    _slowFxInstance->Play();
}

// Shifts the system itself and its direct children, but nothing deeper.
void PremiumSkinVfxHelper::SetOrder(ParticleSystem& particles, int order) {
    ApplyOrder(particles.GetRenderer(), order);
    for (const Ref<Node>& child : particles.Owner().Children()) {
        if (const Handle<ParticleSystem> below = child->Get<ParticleSystem>()) {
            ApplyOrder(below->GetRenderer(), order);
        }
    }
}

void PremiumSkinVfxHelper::ApplyOrder(Renderer& renderer, int order) {
    // Only the first call for a renderer records its order, so later offsets start from the same
    // base: with a base of 2, an order of 3 gives 5, and a following 0 gives 2 again. `Clear`
    // keeps the record for this reason.
    const int base = _baseSortingOrders.try_emplace(renderer, renderer.SortingOrder()).first->second;
    renderer.SetSortingOrder(base + order);
}

void PremiumSkinVfxHelper::Clear() {
    ClearMainTokenSource();
    DisposeNodeOf(std::exchange(_slowFxInstance, nullptr));
    ShowOnly(nullptr);
    OnJump.Unsubscribe(this, &PremiumSkinVfxHelper::Impact);
}

void PremiumSkinVfxHelper::ResumeCurrent() {
    const Handle<ParticleSystem> effect = CurrentEffect();
    if (IsActiveAndEnabled() && effect) {
        effect->Owner().SetActive(true);
        effect->Play();
    }
}

void PremiumSkinVfxHelper::Impact() {
    if (_currentType != SkinVfxType::Idle) {
        return;
    }
    if (!_styles.IdleFx) {
        // Nothing to restart, so landings are no longer listened to until `Initialize` subscribes
        // again.
        OnJump.Unsubscribe(this, &PremiumSkinVfxHelper::Impact);
        return;
    }
    // Either way a new run starts; `Stop` lets the particles already in the air live out their
    // time.
    if (_styles.KeepParticlesOnJump) {
        _styles.IdleFx->Stop();
    } else {
        _styles.IdleFx->StopAndClear();
    }
    _styles.IdleFx->Play();
}

// With null all three are hidden. The detached copy is not among them, so callers have to dispose
// of it themselves.
void PremiumSkinVfxHelper::ShowOnly(const Handle<ParticleSystem>& shown) {
    for (const Handle<ParticleSystem>& effect : {_styles.DefaultFx, _styles.SlowFx, _styles.IdleFx}) {
        if (effect) {
            effect->Owner().SetActive(effect == shown);
        }
    }
}

Handle<ParticleSystem> PremiumSkinVfxHelper::CurrentEffect() const {
    if (_currentType == SkinVfxType::Slow) {
        return _slowFxInstance ? _slowFxInstance : _styles.SlowFx;
    }
    return _currentType == SkinVfxType::Idle ? _styles.IdleFx : _styles.DefaultFx;
}

} // namespace Corvel
