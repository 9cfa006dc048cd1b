/*
 * Assembles the profile popup: the shared identity card, the rank, three record trays and the
 * shared account section. The view is added to a draft root first, then its content and handles
 * are made, and Wake comes last because the view's OnWake already uses the name field.
 */
#include "meta/home/profile/PlayerProfilePopupView.h"

#include "economy/display/RewardView.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"
#include "ui/transitions/UITransition.h"
#include "ui/widgets/CloseOnRequest.h"

namespace Corvel {

using namespace Kit;

namespace {

/// Answers the label of its number.
Widget<Label> Record(Node& row, const std::string& name, std::string_view art) {
    const auto tray = Tray(row).Size(236.f, 290.f).Named(name);
    Icon(tray, art, 110.f).At(Anchor::Top, 0.f, 24.f);
    // The name serves as both node name and term, so "Kills" is captioned with "Profile/Kills".
    Note(tray, "Profile/" + name).Dock(Anchor::Bottom, 56.f, 16.f, 10.f);
    return Text(tray, {}, Theme::HeadingText).Named("Count").Dock(Anchor::Bottom, 84.f, 66.f, 12.f);
}

} // namespace

Ref<PlayerProfilePopupView> PlayerProfilePopupView::Build(Node& parent) {
    Draft root(parent, "Profile");
    auto& view = root->Add<PlayerProfilePopupView>();
    const auto popup = Popup(view.CreateContent(UITransitions::Popup()), "Profile/Title");
    CloseOnRequest(view, popup);
    view.BuildIdentity(popup);

    // Icon and text are left empty here; ShowRank sets them once the standing is loaded.
    const auto rank = Amount(popup, {}, {}, 60.f, Ground::Panel).Named("Rank");
    view._rank = rank;
    view._rankIcon = rank.icon;
    view._rankLabel = rank.label;

    const auto records = Row(popup, 26.f);
    view._killsLabel = Record(records, "Kills", "swords");
    view._countriesLabel = Record(records, "Countries", "world");
    view._wins100Label = Record(records, "Wins", "trophy");

    // Comes after CreateContent, since the account section also builds into the view's content.
    view.BuildAccount(popup);
    return root.Wake(view);
}

} // namespace Corvel
