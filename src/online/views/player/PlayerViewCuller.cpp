/*
 * Pauses a player's looping particle systems while the bound skin is out of view and resumes them
 * when it returns. Visibility comes from the skin's event and passes through SetVisible, which
 * also copies it to the entity view. Each hide collects the systems anew, and the next resume
 * works on that same list.
 */
#include "online/views/player/PlayerViewCuller.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "online/views/kit/EntityView.h"
#include "skins/view/SkinView.h"

namespace Corvel::Online {

void PlayerViewCuller::BindSkinView(const Handle<SkinView>& skinView) {
    // Drops the former subscription first, so binding the same skin twice does not call the
    // handler twice.
    UnbindSkinView();
    if (!skinView) {
        return;
    }
    _boundSkinView = skinView;
    skinView->OnSkinVisibilityChanged.Subscribe(this, &PlayerViewCuller::OnSkinVisibilityChanged);
    // The subscription brings later changes, so the present state has to be read once here.
    SetVisible(skinView->IsSkinVisible());
}

void PlayerViewCuller::UnbindSkinView() {
    if (_boundSkinView) {
        _boundSkinView->OnSkinVisibilityChanged.Unsubscribe(this, &PlayerViewCuller::OnSkinVisibilityChanged);
    }
    _boundSkinView = nullptr;
    // With no skin to report visibility, effects must not stay paused.
    SetVisible(true);
}

void PlayerViewCuller::SetVisible(bool visible) {
    if (visible == _isVisible) {
        return;
    }
    _isVisible = visible;
    if (_entityView) {
        _entityView->IsViewVisible = visible;
    }
    if (visible) {
        ResumeAll();
        return;
    }
    RebuildRegistry();
    PauseAll();
}

void PlayerViewCuller::ReapplyIfHidden() {
    if (!_isVisible) {
        RebuildRegistry();
        PauseAll();
    }
}

void PlayerViewCuller::RebuildRegistry() {
    _systems.clear();
    for (const Handle<ParticleSystem>& system : Owner().GetAllInChildren<ParticleSystem>(Search::IncludeInactive)) {
        // One-shot effects are left out and play to their end even while the player is hidden.
        if (system->Effect().loop) {
            _systems.push_back(system);
        }
    }
}

template <class Visit>
void PlayerViewCuller::Walk(Visit visit) {
    // Runs backwards so that an erase shifts no entry still to be visited: after removing index 1
    // of three, index 0 is next and unmoved. The signed size lets an empty list start at -1 and
    // end at once.
    for (auto index = std::ssize(_systems) - 1; index >= 0; --index) {
        const Handle<ParticleSystem>& system = _systems[static_cast<std::size_t>(index)];
        if (!system || !system->Owner().IsWithin(Owner())) {
            _systems.erase(_systems.begin() + index);
            continue;
        }
        visit(*system);
    }
}

void PlayerViewCuller::PauseAll() {
    Walk([](ParticleSystem& system) {
        // A system whose own renderer is still seen keeps running, even though the character is
        // hidden.
        if (system.IsEmitting() && !system.GetRenderer().IsVisible()) {
            system.Pause(ParticleReach::Self);
        }
    });
}

void PlayerViewCuller::ResumeAll() {
    Walk([](ParticleSystem& system) {
        if (!system.IsPaused()) {
            return;
        }
        const bool wasEmitting = system.IsEmitting();
        system.Play(ParticleReach::Self);
        // Play is needed to lift the pause, but a system that was no longer emitting must not
        // start again, so it is stopped right after.
        if (!wasEmitting) {
            system.Stop(ParticleReach::Self);
        }
    });
}

} // namespace Corvel::Online
