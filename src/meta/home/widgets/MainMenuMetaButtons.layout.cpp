#include "meta/home/widgets/MainMenuMetaButtons.h"

#include "economy/display/RewardView.h"
#include "online/lobby/PartyModeButton.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/toasts/ToasterButtonView.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float ButtonSide = 150.f;

struct Toast {
    std::string_view key;
    std::string_view fallback;
};
constexpr Toast SoonToast{"Home/SoonToast", "Coming soon!"};

} // namespace

Ref<MainMenuMetaButtons> MainMenuMetaButtons::Build(Node& parent, float top) {
    auto& view = Group(parent, "MetaButtons").Add<MainMenuMetaButtons>();
    view._left = BuildSide(view.Owner(), top, /*inwards=*/1.f);
    view._right = BuildSide(view.Owner(), top, /*inwards=*/-1.f);
    return view;
}

MainMenuMetaButtons::Side MainMenuMetaButtons::BuildSide(Node& parent, float top, float inwards) {
    const bool isLeft = inwards > 0.f;
    const auto layout = Group(parent, isLeft ? "Left" : "Right");
    const auto place =
        Group(layout).Size(ButtonSide).At(isLeft ? Anchor::TopLeft : Anchor::TopRight, Theme::Margin, top);
    return {.Layout = layout, .Slot = FadeGroup(place, "Slot"), .Inwards = inwards};
}

Node& MainMenuMetaButtons::BuildPlaceholder(Node& slot, bool isLockedParty) {
    const auto card = Card(slot, Tones::Locked).Named("Placeholder").Fill();
    const auto lock = Icon(card, isLockedParty ? "party" : "lock", 90.f).On(Anchor::Center, 0.f, 14.f);
    Title(card, isLockedParty ? "Home/Locked" : "Home/Soon", Theme::SmallText).On(Anchor::Bottom, 0.f, 10.f);

    // A tap says why it is shut; the toaster gives the feedback of a locked button.
    const Handle<UIButtonView> button = AsButton(card);
    button->SetPlayAudioOnClick(false);
    button->SetHapticGroup(HapticGroups::None);
    if (isLockedParty) {
        card.Add<LockedPartyModeButton>();
        return card;
    }
    const auto [key, fallback] = SoonToast;
    auto& toaster = card.Add<ToasterButtonView>(lock.GetNode(), std::string(fallback));
    button->Click.Subscribe(&toaster, [&toaster, key] { toaster.ShowLocalizedToast(key); });
    return card;
}

} // namespace Corvel
