/*
 * Lays out the fanfare popup and leaves the flag and the name empty, as OnOpen chooses them for
 * the arena just played.
 */
#include "meta/world/map/CountryInstantWinView.h"

#include "engine/platform/Locale.h"
#include "engine/scene/Template.h"
#include "meta/levelend/Celebration.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<CountryInstantWinView> CountryInstantWinView::Build(Node& parent) {
    Draft root(parent, "InstantWin");
    auto& view = root->Add<CountryInstantWinView>();
    Node& content = view.CreateContent(UITransitions::Popup());
    Dimmer(content).Tint(Theme::Ink.WithAlpha(0.3f));

    const auto panel = Group(content, "Panel");
    // Rays and flag card share one centre, and the rays are made first, so they spread out from
    // behind the card.
    view._rays = Icon(panel, "particles/rays", 1200.f).On(Anchor::Center, 0.f, 220.f).Tint(Theme::Gold);
    const auto frame = Card(panel).Size(420.f, 340.f).On(Anchor::Center, 0.f, 220.f).Tilt(5.f);
    view._flag = Icon(frame, {}).Fill({.left = 30.f, .bottom = 42.f, .right = 30.f, .top = 28.f});
    // The figure is always 100, so it is written once here, in the locale's own percent format.
    view._percent = Title(panel, Literal(Locale::FormatPercent(100.)), 240.f)
                        .Size(900.f, 270.f)
                        .On(Anchor::Center, 0.f, -120.f)
                        .Tint(Theme::Gold);
    view._name = Ribbon(panel, {}).Size(900.f, 150.f).On(Anchor::Center, 0.f, -360.f).label;
    // Made after the panel and directly under the content, so the confetti is not part of the
    // panel.
    view._confetti = Celebration::BuildConfetti(content);
    return root.Wake(view);
}

} // namespace Corvel
