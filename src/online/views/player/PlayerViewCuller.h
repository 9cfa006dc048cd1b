#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {
class ParticleSystem;
class SkinView;
} // namespace Corvel

namespace Corvel::Online {

class VandorEntityView;

/// Holds a player's looping effects still while its character is off the screen, so that hidden players cost no
/// particle simulation.
class PlayerViewCuller final : public Component {
public:
    explicit PlayerViewCuller(Handle<VandorEntityView> entityView) : _entityView(std::move(entityView)) {}

    bool IsVisible() const { return _isVisible; }

    void BindSkinView(const Handle<SkinView>& skinView);
    void UnbindSkinView();
    void SetVisible(bool visible);
    /// An effect that just started while the player is hidden is paused again.
    void ReapplyIfHidden();

private:
    void OnSkinVisibilityChanged(bool visible) { SetVisible(visible); }
    void RebuildRegistry();
    void PauseAll();
    void ResumeAll();
    /// Drops what went away.
    template <class Visit>
    void Walk(Visit visit);

    Handle<VandorEntityView> _entityView;
    Handle<SkinView> _boundSkinView;
    std::vector<Handle<ParticleSystem>> _systems;
    bool _isVisible = true;
};

} // namespace Corvel::Online
