/*
 * Drives the views of a match once a frame: it advances the session, matches the bound views to
 * the entities of the verified frame, places the players from the predicted frames, then updates
 * the views' parts and last the listeners. Views are found by their entity's packed id. One whose
 * entity is gone is unbound and kept in an idle list of its kind, from which the next entity of
 * that kind is served.
 */
#include "online/views/kit/EntityViewUpdater.h"

#include "engine/scene/Node.h"
#include "gameplay/match/player/parts/Steering.h"
#include "online/simulation/Frame.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/kit/LockstepMatchRunner.h"

#include <set>

namespace Corvel::Online {

using namespace Simulation;

namespace {} // namespace

void EntityViewUpdater::SetTemplate(VandorEntityView::Kind kind, ViewTemplate build) {
    _templates[kind] = std::move(build);
}

LockstepMatchRunner* EntityViewUpdater::Runner() const {
    return _runner.TryGet().Get();
}

VandorEntityView* EntityViewUpdater::FindView(Entity entity) const {
    const auto found = _bound.find(entity.Packed());
    return entity && found != _bound.end() ? found->second.View.Get() : nullptr;
}

void EntityViewUpdater::ForEachView(const std::function<void(VandorEntityView&)>& visit) const {
    for (const auto& [key, bound] : _bound) {
        visit(*bound.View);
    }
}

// The caller owns the listener: only a weak pointer is kept here, so dropping the returned pointer
// is how one stops listening.
std::shared_ptr<EntityViewUpdater::Listener> EntityViewUpdater::AddUpdateListener(Listener listener) {
    auto kept = std::make_shared<Listener>(std::move(listener));
    _listeners.push_back(kept);
    return kept;
}

void EntityViewUpdater::OnUpdate() {
    LockstepMatchRunner* runner = Runner();
    if (!runner) {
        return;
    }
    runner->Advance();
    const Frame* verified = runner->VerifiedFrame();
    if (!verified) {
        return;
    }
    // Binding comes before placing, so that a player's view bound in this frame is already in its
    // blended position when its parts update.
    Synchronise(*verified);
    PlacePlayers();
    for (const auto& [key, bound] : _bound) {
        for (const Handle<EntityViewComponent>& part : bound.Parts) {
            if (part && part->IsActivated()) {
                part->OnUpdateView();
            }
        }
    }
    std::erase_if(_listeners, [](const std::weak_ptr<Listener>& listener) { return listener.expired(); });
    // Goes over a copy, because a listener may add another while it runs, which could move the
    // vector's storage. The lock keeps a listener alive through its own call.
    for (const std::weak_ptr<Listener>& weak : std::vector(_listeners)) {
        if (const auto listener = weak.lock()) {
            (*listener)();
        }
    }
}

void EntityViewUpdater::OnLateUpdate() {
    for (const auto& [key, bound] : _bound) {
        for (const Handle<EntityViewComponent>& part : bound.Parts) {
            if (part && part->IsActivated()) {
                part->OnLateUpdateView();
            }
        }
    }
}

void EntityViewUpdater::OnDestroy() {
    for (auto& [key, bound] : _bound) {
        Unbind(bound);
    }
    _bound.clear();
}

void EntityViewUpdater::Synchronise(const Frame& verified) {
    std::set<std::uint64_t> present;
    const auto visit = [&](VandorEntityView::Kind kind, Entity entity) {
        present.insert(entity.Packed());
        // One map serves all kinds, so an entity that passes more than one filter keeps the view
        // of the first. If Bind found no template for the kind, the entity is tried again on the
        // next frame.
        if (!_bound.contains(entity.Packed())) {
            Bind(kind, entity, verified);
        }
    };
    for (const Entity player : verified.Filter<PlayerOwnedEntities>()) {
        visit(VandorEntityView::Kind::Player, player);
    }
    for (const Entity zone : verified.Filter<Simulation::Zone>()) {
        visit(VandorEntityView::Kind::Zone, zone);
    }
    for (const Entity trail : verified.Filter<Simulation::Trail>()) {
        visit(VandorEntityView::Kind::Trail, trail);
    }
    for (auto it = _bound.begin(); it != _bound.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        Unbind(it->second);
        _idle[it->second.View->ViewKind()].push_back(it->second.View);
        it = _bound.erase(it);
    }
}

void EntityViewUpdater::Bind(VandorEntityView::Kind kind, Entity entity, const Frame& verified) {
    Ref<VandorEntityView> view;
    if (auto& idle = _idle[kind]; !idle.empty()) {
        view = std::move(idle.back());
        idle.pop_back();
    } else {
        const auto build = _templates.find(kind);
        if (build == _templates.end()) {
            return;
        }
        view = build->second(Owner());
        view->_kind = kind;
    }
    view->_entity = entity;
    view->Owner().SetActive(true);
    Bound& bound = _bound[entity.Packed()];
    bound.View = view;
    bound.Parts = view->Owner().GetAllInChildren<EntityViewComponent>(Search::IncludeInactive);
    if (kind == VandorEntityView::Kind::Player) {
        // Starts from the verified position, so that the parts' OnActivate already finds the view
        // at its entity.
        const Transform2D& transform = verified.GetOrDefault<Transform2D>(entity);
        view->Owner().SetPosition(ToVector3(ViewUtils::ToView(transform.Position), 0.f));
    }
    // The view is in the map by now, so a part can find it through the updater from its
    // OnActivate. Parts are set up one by one: the later ones are not activated yet when an
    // earlier one's OnActivate runs.
    for (const Handle<EntityViewComponent>& part : bound.Parts) {
        part->_updater = this;
        part->_entity = entity;
        part->_isActivated = true;
        part->OnActivate(verified);
    }
}

void EntityViewUpdater::Unbind(Bound& bound) {
    for (const Handle<EntityViewComponent>& part : bound.Parts) {
        // A part may have been destroyed before its view is unbound, and one that is not activated
        // has nothing to undo.
        if (!part || !part->_isActivated) {
            continue;
        }
        // Called while the entity is still set, so that a part can release what it holds by
        // entity; its subscriptions and the entity go afterwards.
        part->OnDeactivate();
        part->UnsubscribeAll();
        part->_isActivated = false;
        part->_entity = {};
    }
    if (bound.View) {
        bound.View->_entity = {};
        bound.View->Owner().SetActive(false);
    }
}

void EntityViewUpdater::PlacePlayers(bool teleport) {
    const LockstepMatchRunner* runner = Runner();
    const Frame* predicted = runner ? runner->PredictedFrame() : nullptr;
    const Frame* previous = runner->PredictedPreviousFrame();
    if (!predicted) {
        return;
    }
    const float blend = runner->Runner()->InterpolationFactor().AsFloat();
    for (const auto& [key, bound] : _bound) {
        if (bound.View->ViewKind() != VandorEntityView::Kind::Player) {
            continue;
        }
        const Entity entity = bound.View->BoundEntity();
        const Transform2D* now = predicted->TryGet<Transform2D>(entity);
        if (!now) {
            continue;
        }
        const Transform2D* before = previous ? previous->TryGet<Transform2D>(entity) : nullptr;
        Vector2 position = ViewUtils::ToView(now->Position);
        float radians = now->Rotation.AsFloat();
        // Blends from the previous predicted frame to the current one: positions 2 and 4 with a
        // factor of 0.25 give 2.5. An entity that teleported in this very frame jumps instead of
        // sliding across the arena.
        if (before && !teleport && now->TeleportFrame != predicted->Number()) {
            position = Lerp(ViewUtils::ToView(before->Position), position, blend);
            radians = Corvel::Math::LerpAngle(before->Rotation.AsFloat() * Corvel::Math::Rad2Deg,
                                              radians * Corvel::Math::Rad2Deg, blend) *
                      Corvel::Math::Deg2Rad;
        }
        Node& node = bound.View->Owner();
        node.SetPosition(ToVector3(position, node.Position().z));
        // The simulation's angle is turned back by a quarter: half pi becomes 90 - 90 = 0 degrees.
        node.SetRotation(Steering::ToRotation(radians * Corvel::Math::Rad2Deg - 90.f));
    }
}

} // namespace Corvel::Online
