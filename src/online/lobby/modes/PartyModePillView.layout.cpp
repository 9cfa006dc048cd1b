#include "online/lobby/modes/PartyModePillView.h"

#include "engine/canvas/Canvas.h"
#include "engine/scene/Template.h"
#include "online/lobby/modes/PartyModeDropdownPanelView.h"
#include "online/lobby/modes/PartyModeTheme.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float Height = 130.f;
constexpr float Lip = 12.f;

} // namespace

Ref<PartyModePillView> PartyModePillView::Build(Node& parent, const Handle<PartyModeDropdownPanelView>& panel) {
    Draft root(parent, "ModePill");
    auto& view = Place(*root).Size(HostPillWidth, Height + Lip).Add<PartyModePillView>();
    view._theme = &PartyModeTheme::Default();
    view._panel = panel;
    view._pillRect = root->Get<RectTransform>();
    view._canvas = root->Add<Canvas>();
    view._canvas->SetSortingOrder(UISortingOrder::Screens + 7);

    // A lip and an outline under the face, which only a host with a choice sees: the pill is then a button.
    view._buttonOutline = Box(root, Theme::Ink, Height / 2.f + 6.f).Fill({-6.f, -6.f, -6.f, -6.f}).Named("Outline");
    view._outlineRect = view._buttonOutline->Owner().Get<RectTransform>();
    view._buttonImage = Box(root, Colors::White, Height / 2.f).Fill().Named("Lip");
    const auto flip = Group(root, "Flip").Fill({.bottom = Lip});
    view._flipTarget = flip.GetNode();
    view._background = Box(flip, Colors::White, Height / 2.f).Fill().Shine().Named("Face");
    // A lighter face over the tinted one: for a host with a choice it stops short of the chevron, which then sits in
    // a darker end of its own.
    view._chevronDivider = Box(flip, Colors::White.WithAlpha(0.1f), Height / 2.f).Fill().Named("Divider");
    view._chevronDivider->SetFillMethod(FillMethod::FromLeft);
    const auto row = Row(flip, 16.f).Fill(Insets::Sides(18.f, 0.f));
    const auto disc = Disc(row, Colors::White.WithAlpha(0.3f), Height - 30.f);
    view._icon = Icon(disc, {}, Height - 50.f).On(Anchor::Center);
    const auto words = Column(row, 0.f).Grow().Tall();
    view._nameLabel = Title(words, {}, 50.f).Align(Anchor::Left).Wide().Grow();
    view._countLabel = Title(words, {}, 38.f).Align(Anchor::Left).Wide().Grow();
    const auto chevron = Group(row, "Chevron").Size(70.f);
    Symbol(chevron, "chevron-down", 56.f).On(Anchor::Center);
    view._chevron = chevron.GetNode();
    const auto badge = Badge(root).On(Anchor::TopRight, 10.f, -10.f);
    view._discoverBadge = badge.GetNode();
    view._button = AsButton(root);
    return root.Wake(view);
}

} // namespace Corvel
