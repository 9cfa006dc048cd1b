#pragma once

#include "core/async/AsyncBehaviour.h"
#include "online/lockstep/session/EventDispatcher.h"
#include "online/simulation/model/Types.h"

#include <vector>

namespace Corvel::Lockstep {
class SessionRunner;
} // namespace Corvel::Lockstep

namespace Corvel::Simulation {
class Frame;
} // namespace Corvel::Simulation

namespace Corvel::Online {

class EntityViewUpdater;
class SceneViewContext;

/// The node that shows one entity of the match. The updater binds it, places a player's at the entity's rendered
/// position, and hands the frames to its components.
class VandorEntityView final : public Component {
public:
    enum class Kind { Player, Zone, Trail };

    /// The player culler keeps it equal to its own visibility.
    bool IsViewVisible = true;

    Kind ViewKind() const { return _kind; }
    Simulation::Entity BoundEntity() const { return _entity; }
    bool IsBound() const { return static_cast<bool>(_entity); }

private:
    friend class EntityViewUpdater;

    Kind _kind = Kind::Player;
    Simulation::Entity _entity;
};

/// A part of an entity's view. Between its activation and its deactivation it may read the frames of the match and
/// subscribe to its events; the view object is used again afterwards, so deactivation puts every default back.
class EntityViewComponent : public AsyncBehaviour {
public:
    Simulation::Entity Entity() const { return _entity; }
    bool IsActivated() const { return _isActivated; }

    const Simulation::Frame* VerifiedFrame() const;
    const Simulation::Frame* PredictedFrame() const;
    /// None outside a match.
    Lockstep::SessionRunner* Game() const;
    /// The updater of the scene's views, through which another entity's view is found.
    EntityViewUpdater* Updater() const { return _updater; }
    SceneViewContext* Context() const;

    virtual void OnActivate(const Simulation::Frame& frame) { (void)frame; }
    /// Each rendered frame, once the session has advanced.
    virtual void OnUpdateView() {}
    /// After every other update of the frame.
    virtual void OnLateUpdateView() {}
    virtual void OnDeactivate() {}

protected:
    /// Lasts until deactivation.
    template <class T, class Handler>
    void Subscribe(Handler handler) {
        _subscriptions.push_back(Events().Subscribe<T>(std::move(handler)));
    }
    void UnsubscribeAll() { _subscriptions.clear(); }

private:
    friend class EntityViewUpdater;

    Lockstep::EventDispatcher& Events() const;

    EntityViewUpdater* _updater = nullptr;
    Simulation::Entity _entity;
    bool _isActivated = false;
    std::vector<Lockstep::EventSubscription> _subscriptions;
};

} // namespace Corvel::Online
