/*
 * Builds the badge's nodes, with rays, glow and picture sized as multiples of the badge's size,
 * and wakes the view once its handles are set.
 */
#include "meta/events/teambattle/TeamBadgeView.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<TeamBadgeView> TeamBadgeView::Build(Node& parent, float size) {
    Draft draft(parent, "TeamBadge");
    Place(*draft).Size(size, size);
    auto& view = draft->Add<TeamBadgeView>();
    view._raysBack = Icon(*draft, "particles/rays", size * 1.9f).On(Anchor::Center);
    view._raysBack->SetColor(Theme::Gold.WithAlpha(0.5f));
    view._rays = Icon(*draft, "particles/rays", size * 1.6f).On(Anchor::Center);
    view._rays->SetColor(Colors::White.WithAlpha(0.7f));
    view._glow = Glow(*draft, Colors::White, size * 1.5f).On(Anchor::Center);
    // Rays and glow stay outside this group, so the spin and the floating move the picture alone.
    const auto content = Group(*draft, "Content").Fill();
    view._content = content;
    // The starting sprite; Initialize replaces it with the team's own.
    view._teamImage = Icon(content, "team-blue", size).On(Anchor::Center);
    return draft.Wake(view);
}

} // namespace Corvel
