#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/object/Event.h"
#include "skins/view/SkinVfxType.h"

#include <unordered_map>

namespace Corvel {

class ParticleSystem;
class Renderer;

/// Shows a skin's ambient particles in one of three styles.
class PremiumSkinVfxHelper final : public AsyncBehaviour {
public:
    struct Styles {
        Handle<ParticleSystem> DefaultFx;
        Handle<ParticleSystem> SlowFx;
        Handle<ParticleSystem> IdleFx;
        /// The slow effect is copied to outside the character, so that it does not turn with it.
        bool IsWorldSpace = false;
        bool KeepParticlesOnJump = false;
    };

    /// Raised by the character's animation when it lands.
    Event<> OnJump;

    explicit PremiumSkinVfxHelper(Styles styles) : _styles(std::move(styles)) {}

    void Initialize(int sorting, Handle<Node> skinTransform, SkinVfxType type);
    /// Offsets from the template's own orders, so repeated calls do not add up.
    void SetOrder(ParticleSystem& particles, int order);
    void ApplyOrder(Renderer& renderer, int order);
    void Clear();
    void ResumeCurrent();
    void Impact();

private:
    void OnDispose() override { Clear(); }
    void ShowOnly(const Handle<ParticleSystem>& shown);
    Handle<ParticleSystem> CurrentEffect() const;
    Task<> DetachSlowAsync(Handle<Node> skinTransform, CancellationToken token);

    Styles _styles;
    Handle<ParticleSystem> _slowFxInstance;
    SkinVfxType _currentType = SkinVfxType::Default;
    std::unordered_map<Handle<Renderer>, int> _baseSortingOrders;
};

} // namespace Corvel
