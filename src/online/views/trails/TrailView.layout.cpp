/*
 * Assembles the trail's node with its entity view and ribbon, wiring the ribbon into the TrailView
 * before the draft is woken.
 */
#include "online/views/trails/TrailView.h"

#include "engine/scene/Template.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"

namespace Corvel::Online {

Ref<TrailView> TrailView::Build(Node& parent) {
    Draft root(parent, "OnlineTrail");
    root->Add<VandorEntityView>();
    const Handle<PlayerTrailView> line = PlayerTrailView::Build(root);
    auto& view = root->Add<TrailView>();
    view.Wire(line);
    return root.Wake(view);
}

} // namespace Corvel::Online
