/*
 * Builds the nodes that the side buttons live in: for each side a layout group, a square place in
 * an upper corner, and within that a fading slot, which later receives the button or the
 * placeholder as a child.
 */
#include "meta/home/widgets/MainMenuMetaButtons.h"

#include "economy/display/RewardView.h"
#include "online/lobby/PartyModeButton.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float ButtonSide = 150.f;

} // namespace

Ref<MainMenuMetaButtons> MainMenuMetaButtons::Build(Node& parent, float top) {
    auto& view = Group(parent, "MetaButtons").Add<MainMenuMetaButtons>();
    view._left = BuildSide(view.Owner(), top, /*inwards=*/1.f);
    view._right = BuildSide(view.Owner(), top, /*inwards=*/-1.f);
    return view;
}

MainMenuMetaButtons::Side MainMenuMetaButtons::BuildSide(Node& parent, float top, float inwards) {
    // The sign alone picks the side: 1 gives the left corner, -1 the right. The same value is kept
    // in the result, so that the movement code can mirror its offsets.
    const bool isLeft = inwards > 0.f;
    const auto layout = Group(parent, isLeft ? "Left" : "Right");
    const auto place =
        Group(layout).Size(ButtonSide).At(isLeft ? Anchor::TopLeft : Anchor::TopRight, Theme::Margin, top);
    // Placeholder is left empty, which SetPlaceholder reads as not built yet.
    return {.Layout = layout, .Slot = FadeGroup(place, "Slot"), .Inwards = inwards};
}

Node& MainMenuMetaButtons::BuildPlaceholder(Node& slot) {
    const auto card = Card(slot, Tones::Locked).Named("Placeholder").Fill();
    Icon(card, "party", 90.f).On(Anchor::Center, 0.f, 14.f);
    Title(card, "Home/Locked", Theme::SmallText).On(Anchor::Bottom, 0.f, 10.f);

    // A tap says how it opens, with the feedback of a locked button.
    const Handle<UIButtonView> button = AsButton(card);
    button->SetPlayAudioOnClick(false);
    button->SetHapticGroup(HapticGroups::None);
    card.Add<LockedPartyModeButton>();
    return card;
}

} // namespace Corvel
