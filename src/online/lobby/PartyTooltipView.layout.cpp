/*
 * Lays out the invite bubble as a tree of nodes and gives the view handles to the parts that it
 * works with later. The root holds the bubble, the bubble holds a tail and a face, and the face
 * stacks two contents over the same area: the normal one, with an invite row and a player row, and
 * the trophy one. The bubble and the trophy content start switched off.
 */
#include "online/lobby/PartyTooltipView.h"

#include "engine/scene/Template.h"
#include "online/lobby/PlayerAvatar.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/Plate.h"

namespace Corvel {

using namespace Kit;

Ref<PartyTooltipView> PartyTooltipView::Build(Node& parent, Anchor tailSide, float tailOffset) {
    constexpr float TailRoom = 30.f;
    const bool onLeft = tailSide == Anchor::Left;
    Draft root(parent, "Tooltip");
    // The root is 30 units longer than the face on the tail's side: a left tail makes it 590 by
    // 180, any other side 560 by 210.
    auto& view = Place(*root)
                     .Size(BubbleWidth + (onLeft ? TailRoom : 0.f), BubbleHeight + (onLeft ? 0.f : TailRoom))
                     .Add<PartyTooltipView>();
    const auto bubble = Group(root, "Bubble").Fill();
    view._bubble = bubble.GetNode();
    // The tail points at the button that the bubble belongs to.
    auto tail = Box(bubble, Colors::White, 8.f).Size(48.f).Tilt(45.f).Named("Tail");
    // Half the diagonal of a 48-unit square is about 33.9, so the inset of 34 matches the reach of
    // the tilted box's corner.
    if (onLeft) {
        tail.On(Anchor::Left, 34.f, tailOffset);
    } else {
        tail.On(Anchor::Bottom, tailOffset, 34.f);
    }
    const auto face = Card(bubble).Fill(onLeft ? Insets{.left = TailRoom} : Insets{.bottom = TailRoom}).Named("Face");
    view._darkenOnPointerDown.push_back(face->Owner().Get<Plate>());
    view._button = AsButton(face);

    const auto normal = Group(face, "Normal").Fill();
    view._normalRoot = normal.GetNode();
    const auto invite = Row(normal, 18.f).Fill(Insets::Sides(24.f, 12.f)).Named("Invite");
    view._inviteContainer = invite.GetNode();
    const auto inviteIcon = Disc(invite, Tones::Pink.face, 100.f);
    Icon(inviteIcon, "friends", 70.f).On(Anchor::Center);
    Text(invite, "Multiplayer/pa_invite_friend", 44.f).Align(Anchor::Left).Grow().Tall()->SetWrapping(true);

    const auto player = Row(normal, 18.f).Fill(Insets::Sides(20.f, 12.f)).Named("Player");
    view._playerContainer = player.GetNode();
    const auto avatarRoot = Group(player, "AvatarRoot").Size(104.f);
    view._playerAvatar = PlayerAvatar::Build(avatarRoot, 104.f);
    Place(view._playerAvatar->Owner()).On(Anchor::Center);
    view._onlineStatusBadge =
        Disc(avatarRoot, Tones::Go.face, 30.f).On(Anchor::TopRight, 8.f, 8.f).Named("Online").GetNode();
    const auto words = Column(player, 0.f).Grow().Tall();
    view._playerName = Text(words, {}, 44.f).Align(Anchor::Left).Wide().Grow();
    Note(words, "Multiplayer/pa_invite").Align(Anchor::Left).Wide().Grow().Tint(Tones::Go.shade);
    const auto plus = Disc(player, Tones::Go.face, 80.f);
    Symbol(plus, "plus", 50.f).On(Anchor::Center);

    const auto boost = Row(face, 18.f).Fill(Insets::Sides(24.f, 12.f)).Named("TrophyBoost");
    view._trophyBoostRoot = boost.GetNode();
    Icon(boost, "trophy", 90.f);
    Text(boost, "Multiplayer/pa_trophy_boost", 40.f).Align(Anchor::Left).Grow().Tall()->SetWrapping(true);
    view._trophyBoostRoot->SetActive(false);
    // Switches off the bubble and not the root, so the node that carries the view stays active
    // while nothing is shown.
    view._bubble->SetActive(false);
    return root.Wake(view);
}

} // namespace Corvel
