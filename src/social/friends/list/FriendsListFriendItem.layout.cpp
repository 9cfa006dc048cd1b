/*
 * Builds the node tree of one friends list row and stores its parts in the row component. The row
 * holds a face with name and status, a pale overlay, a question for removal and a strip of actions
 * at the right. Build makes the controls for many situations at once, whichever the row will show,
 * and only the question is hidden here. The handles are stored along the way, and waking the row
 * is the last step.
 */
#include "social/friends/list/FriendsListFriendItem.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "online/lobby/PlayerAvatar.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

// The avatar's size also places the words: they start at 124 + 24 = 148 from the left of their
// group and end at 148 + 420 = 568. A wider avatar or text column moves that end towards the
// actions.
constexpr float AvatarSize = 124.f;
constexpr float SmallButton = 112.f;
constexpr float ActionWidth = 220.f;
constexpr float TextWidth = 420.f;

} // namespace

Ref<FriendsListFriendItem> FriendsListFriendItem::Build(Node& parent) {
    Draft root(parent, "Friend");
    auto& row = Place(root).Height(Height).Add<FriendsListFriendItem>();
    row._transform = RectTransform::Of(*root);
    // This group sits on the root and so covers the whole row, while _basicGroup below covers the
    // face and the words alone.
    row._item = root->Add<CanvasGroup>();

    row._backgroundImage = Box(root, row._defaultBackgroundColor, Theme::SmallCorner).Fill().Named("Background");
    // The frame is built in the default colour; the highlighted one is only stored here for later.
    row._defaultOutlineColor = Color::Hex(0xB9DFF5);
    row._highlightedOutlineColor = Tones::Reward.face;
    row._backgroundOutlineImage = Frame(root, row._defaultOutlineColor, Theme::SmallCorner, 5.f).Fill();

    // The face: who it is and how they are.
    const auto basic = FadeGroup(root, "Basic").Fill(Insets::Sides(18.f, 0.f));
    row._basicGroup = basic;
    const auto avatarRoot = Group(basic, "Avatar").Size(AvatarSize).At(Anchor::Left, 0.f, 0.f);
    row._avatar = Place(PlayerAvatar::Build(avatarRoot, AvatarSize)->Owner()).On(Anchor::Center);
    // Three discs lie one inside the other. The white one shows as a rim of (44 - 30) / 2 = 7
    // around the coloured one, and the dot of 12 sits in the middle. The row keeps the coloured
    // disc and the dot; the rim needs no handle, as nothing about it is stored.
    const auto badge = Disc(avatarRoot, Colors::White, 44.f).Named("StatusBadge").On(Anchor::BottomRight, -16.f, 16.f);
    row._statusBadge = Disc(badge, OnlineBadgeColor, 30.f).On(Anchor::Center);
    row._statusBadgeDot = Disc(badge, Colors::White, 12.f).On(Anchor::Center);

    // Name and status in a column that leaves the right-hand side to the actions.
    const auto words = Column(basic, 4.f)
                           .Named("Words")
                           .Align(Anchor::Left)
                           .Size(TextWidth, Height - 24.f)
                           .At(Anchor::Left, AvatarSize + 24.f, 0.f);
    const auto tag = Tag(words, {}, Tones::Special).Named("PlayerTag");
    row._playerTag = tag;
    row._playerTagLabel = tag.label;
    row._friendNameLabel = Text(words, {}, 46.f).Named("Name").Align(Anchor::Left).Height(58.f).Wide();
    // Another player chose the name: it shows as typed.
    row._friendNameLabel->SetRichText(false);
    row._friendNameLabel->SetAlignsWithInterface(true);
    row._friendStatusLabel =
        Note(words, {}, 36.f).Named("Status").Tint(Theme::SoftInk).Align(Anchor::Left).Height(44.f).Wide();

    const auto overlay = FadeGroup(root, "OfflineOverlay").Fill();
    Box(overlay, Colors::White.WithAlpha(0.42f), Theme::SmallCorner).Fill();
    row._offlineOverlay = overlay;
    // The overlay fills the whole row, so it must let presses through, or it would catch those
    // meant for what lies under it.
    Handle<CanvasGroup>(overlay)->SetBlocksRaycasts(false);

    // The question that the remove button flips the row to.
    row._friendDeletionLabel = Text(root, {}, 44.f)
                                   .Named("RemoveQuestion")
                                   .Align(Anchor::Left)
                                   .Size(560.f, 120.f)
                                   .At(Anchor::Left, 36.f, 0.f)
                                   .Hidden();

    // The actions, along the right edge.
    const auto actions = Row(root, 14.f).Named("Actions").Align(Anchor::Right).At(Anchor::Right, 22.f, 0.f);
    // The icon is kept beside the button, so that it can be changed without touching the button
    // itself.
    const auto deleteButton = SymbolButton(actions, "Remove", "trash", Tones::Paper, SmallButton);
    row._deleteButton = deleteButton;
    row._deleteButtonImage = deleteButton.icon;
    row._cancelButton = SymbolButton(actions, "Decline", "close", Tones::Danger, SmallButton);
    row._confirmButton = SymbolButton(actions, "Accept", "check", Tones::Go, SmallButton);
    row._addFriendButton = TextButton(actions, "Add", "Multiplayer/fl_add", Tones::Go, ButtonSize::Small)
                               .WithIcon("plus")
                               .Width(ActionWidth);
    const auto pending = Tag(actions, "Multiplayer/fl_pending", Tones::Locked).Named("Pending");
    row._fakePendingButton = pending;
    row._kickButton = SymbolButton(actions, "Kick", "exit", Tones::Danger, SmallButton);
    row._joinPartyButton =
        TextButton(actions, "Join", "Multiplayer/pa_join", Tones::Neutral, ButtonSize::Small).Width(ActionWidth);
    row._joinPartyPendingButton = Tag(actions, "Multiplayer/pa_join_pending", Tones::Locked).Named("JoinPending");

    // The invite and invited groups have the same size, so either takes the same room in the
    // strip. The button and its trophy bonus share one group and fade together.
    const auto inviteGroup = FadeGroup(actions, "InviteGroup").Size(ActionWidth, SmallButton);
    row._inviteButtonGroup = inviteGroup;
    row._inviteButton = TextButton(inviteGroup, "Invite", "Multiplayer/pa_invite", Tones::Go, ButtonSize::Small).Fill();
    // The plus is marked as literal text; the captions around it are localization keys.
    const auto trophy =
        Tag(inviteGroup, Literal("+"), Tones::Reward).Named("TrophyBonus").On(Anchor::TopRight, -10.f, 6.f);
    Symbol(trophy, "trophy", 36.f);
    row._trophyBonusRoot = trophy;
    const auto invited = FadeGroup(actions, "InvitedGroup").Size(ActionWidth, SmallButton);
    row._pendingInviteButtonGroup = invited;
    Tag(invited, "Multiplayer/pa_invited", Tones::Locked).On(Anchor::Center);
    // Waking comes after the last handle is stored, so a woken row already has its parts.
    return root.Wake(row);
}

} // namespace Corvel
