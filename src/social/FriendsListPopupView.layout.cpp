#include "social/FriendsListPopupView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/RecyclingList.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "social/friends/invite/FriendInvitePopupController.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float PanelWidth = 1000.f;
// The panel's inner width.
constexpr float ListWidth = PanelWidth - 120.f;
// Short enough that a banner at the top of the screen leaves the close button free.
constexpr float ListHeight = 880.f;
constexpr float AddRowHeight = 170.f;
constexpr Color InviteModeTray = Color::Hex(0xDDF6E3);

} // namespace

Ref<FriendsListPopupView> FriendsListPopupView::Build(Node& parent) {
    Draft root(parent, "FriendsList");
    auto& view = root->Add<FriendsListPopupView>();
    Node& content = view.CreateContent(UITransitions::Popup());
    const auto popup = Popup(content, {}, Tones::Neutral).Width(PanelWidth);
    // Gives way to the invite panel, which would otherwise show this panel's close button beside its own.
    view._panelGroup = popup.Add<CanvasGroup>();
    view._title = popup.ribbon.label;
    view._noThanksView = CloseButton(popup);

    const auto body = Group(popup, "Body").Size(ListWidth, ListHeight);
    view._body = body;
    const auto tray = Tray(body).Fill();
    view._colorVariants.push_back({Handle<Graphic>(tray), Theme::Tray, InviteModeTray});

    const auto listGroup = FadeGroup(body, "Default").Fill();
    view._defaultGroup = listGroup;
    view._scroller = List(listGroup, 12.f, Insets::All(16.f));
    MoreBelow(view._scroller->Owner());

    const auto empty = FadeGroup(body, "Empty").Fill();
    view._emptyGroup = empty;
    const auto emptyColumn = Column(empty, 30.f).On(Anchor::Center).Width(ListWidth - 120.f);
    Icon(emptyColumn, "friends", 220.f);
    Text(emptyColumn, "Multiplayer/fl_empty_title", 60.f);
    Paragraph(emptyColumn, "Multiplayer/fl_empty_body", 44.f).Tint(Theme::SoftInk);

    view._trophyRoot = Tag(popup, "Multiplayer/fl_trophy_bonus", Tones::Reward).Named("TrophyPromo").Hidden();

    const auto addRow = Group(popup, "AddFriends").Size(ListWidth, AddRowHeight);
    view._addFriendsRow = addRow;
    const auto addFriends = TextButton(addRow, "AddFriends", "Multiplayer/fl_add_cta", Tones::Go, ButtonSize::Large)
                                .WithIcon("friends")
                                .Width(640.f)
                                .On(Anchor::Center);
    view._addFriendsButton = addFriends;
    const auto tooltip =
        Tag(addFriends, "Multiplayer/fl_add_tooltip", Tones::Pink).Named("Tooltip").On(Anchor::Top, 0.f, 70.f).Hidden();
    view._addFriendsTooltip = tooltip;

    view._invitePopup = FriendInvitePopupController::Build(content);
    return root.Wake(view);
}

void FriendsListPopupView::ShowAddFriendsRow(bool show) {
    _addFriendsRow->SetActive(show);
    // Without it, the list takes its room and the gap above it, so that a party and its friends show whole.
    const auto column = _body->Parent() ? _body->Parent()->Get<LinearLayout>() : nullptr;
    const float room = AddRowHeight + (column ? column->Spacing() : 0.f);
    Place(*_body).Height(show ? ListHeight : ListHeight + room);
}

} // namespace Corvel
