#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class CharacterController;
class IPlayer;
class LineRenderer;
class Node;
class ParticleSystem;
class PowerBase;
class SpriteRenderer;

/// Visual parts that take the owner's colour with their own alpha.
struct ColorElement {
    int alpha = 255;
    std::vector<Handle<SpriteRenderer>> renderers;
    std::vector<Handle<ParticleSystem>> particles;
    std::vector<Handle<LineRenderer>> lineRenderers;
};

/// The area that a charged power will cover, shown on its player until the power fires.
class PowerPreviewEffectView : public Component {
public:
    static constexpr float GrowSeconds = 0.15f;
    static constexpr float ShrinkSeconds = 0.1f;

    /// A ring on the ground, the owner's colour.
    static Ref<PowerPreviewEffectView> Build(Node& parent);

    void Setup(CharacterController& owner, Handle<PowerBase> power);
    /// Grows in to `scaleFactor` on each axis.
    void Activate(float scaleFactor);
    void Reset();
    virtual void Dispose();

    const Handle<Node>& Graphics() const { return _graphics; }
    bool IsShown() const { return _isShown; }

protected:
    virtual void DoSetup() {}
    virtual void DoReset();
    virtual void DoActivate(float scaleFactor);

    void OnDestroy() override;

    Handle<Node> _graphics;
    ColorElement _primary;
    ColorElement _secondary;
    /// Pure red in place of the owner's colour.
    bool _useLocalColor = false;
    Handle<IPlayer> _owner;
    Handle<PowerBase> _power;

private:
    void OnPowerActivated(Handle<PowerBase> power, bool isActive);
    void OnOwnerHidden(bool hidden);

    bool _listensToOwner = false;
    /// Activated, and not reset since.
    bool _isShown = false;
};

} // namespace Corvel
