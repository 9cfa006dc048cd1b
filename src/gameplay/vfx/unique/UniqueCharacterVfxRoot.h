#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class MapViewVfxAdjuster;
class ParticleSystem;
class PremiumSkinVfxHelper;
class UIView;

/// The root of a character's own effect. Its idle part may hang elsewhere on the character; all of it holds its breath
/// while the screen around it opens or closes.
class UniqueCharacterVfxRoot final : public Component {
public:
    UniqueCharacterVfxRoot(Handle<PremiumSkinVfxHelper> helper, Handle<Node> idleContainer,
                           Handle<MapViewVfxAdjuster> mapViewAdjuster = {});

    const Handle<PremiumSkinVfxHelper>& Helper() const { return _helper; }
    bool IsViewTransitioning() const;

    void AttachIdle(const Handle<Node>& idleAnchor);
    void ReattachIdle();
    void SetLayer(int layer);
    void ApplyUiSorting(int sortingOrder);
    void ApplyMapView();
    void ClearParticles();
    /// Off also clears the particles; on goes back to what the template had.
    void SetEmission(bool isEnabled);

private:
    struct Emitter {
        Handle<ParticleSystem> System;
        bool EmitsByTemplate = false;
    };

    void OnEnable() override;
    void OnDisable() override;

    /// Its own node, and the idle part while that hangs elsewhere.
    std::vector<Handle<Node>> Branches() const;
    const std::vector<Emitter>& Emitters();

    Handle<PremiumSkinVfxHelper> _helper;
    Handle<Node> _idleContainer;
    Handle<MapViewVfxAdjuster> _mapViewAdjuster;
    Handle<UIView> _view;
    std::vector<Emitter> _emitters;
    bool _isIdleDetached = false;
};

} // namespace Corvel
