#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/scene/Component.h"
#include "online/views/kit/EntityView.h"

#include <functional>
#include <map>
#include <vector>

namespace Corvel::Online {

class LockstepMatchRunner;

/// Keeps a view for each player, zone and trail of the running match: it binds a view when its entity appears in the
/// verified frame, and lets it go when the entity does. Each frame it first advances the session.
class EntityViewUpdater final : public Component, public IService {
public:
    using ViewTemplate = std::function<Ref<VandorEntityView>(Node& parent)>;
    /// Told of each update after the views; the match's scene-wide views attach here.
    using Listener = std::function<void()>;

    void OnServiceInitialize() override {}

    void SetTemplate(VandorEntityView::Kind kind, ViewTemplate build);
    void SetContext(Handle<SceneViewContext> context) { _context = std::move(context); }
    SceneViewContext* Context() const { return _context.Get(); }
    LockstepMatchRunner* Runner() const;

    /// Null when the entity has no view.
    VandorEntityView* FindView(Simulation::Entity entity) const;
    template <class T>
    Handle<T> FindViewComponent(Simulation::Entity entity) const {
        VandorEntityView* view = FindView(entity);
        return view ? view->Owner().GetInChildren<T>(Search::IncludeInactive) : nullptr;
    }
    void ForEachView(const std::function<void(VandorEntityView&)>& visit) const;

    /// Puts every player's view where its entity is now, without blending from where it was.
    void TeleportAllViews() { PlacePlayers(/*teleport=*/true); }

    /// Each update after the views, for components that are not on an entity's view.
    [[nodiscard]] std::shared_ptr<Listener> AddUpdateListener(Listener listener);

private:
    struct Bound {
        Ref<VandorEntityView> View;
        std::vector<Handle<EntityViewComponent>> Parts;
    };

    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    void Synchronise(const Simulation::Frame& verified);
    void Bind(VandorEntityView::Kind kind, Simulation::Entity entity, const Simulation::Frame& verified);
    void Unbind(Bound& bound);
    void PlacePlayers(bool teleport = false);

    CachedService<LockstepMatchRunner> _runner;
    Handle<SceneViewContext> _context;
    std::map<VandorEntityView::Kind, ViewTemplate> _templates;
    std::map<std::uint64_t, Bound> _bound;
    std::map<VandorEntityView::Kind, std::vector<Ref<VandorEntityView>>> _idle;
    std::vector<std::weak_ptr<Listener>> _listeners;
};

} // namespace Corvel::Online
