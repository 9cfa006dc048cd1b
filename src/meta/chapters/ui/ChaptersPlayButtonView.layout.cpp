#include "meta/chapters/ui/ChaptersPlayButtonView.h"

#include "appservices/haptics/HapticGroups.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float SwitchWidth = 600.f;
constexpr float SwitchHeight = 120.f;
constexpr float HalfWidth = SwitchWidth / 2.f;
constexpr float PlayButtonY = -175.f;

/// One side of the switch: the active label lies over the knob, the inactive one is dimmer and smaller.
Handle<UIButtonView> SwitchSide(Node& parent, std::string name, std::string_view art, const Caption& caption, float x,
                                Handle<Node>& active, Handle<Node>& inactive) {
    const auto side = Group(parent, std::move(name)).Size(HalfWidth, SwitchHeight).On(Anchor::Center, x, 0.f);
    const Handle<UIButtonView> button = AsButton(side);
    button->SetPlayAudioOnClick(false);
    button->SetHapticGroup(HapticGroups::None);

    const auto on = Row(side, 12.f).Align(Anchor::Center).Fill().Named("Active");
    Icon(on, art, 72.f);
    Title(on, caption, 52.f);
    active = on;

    const auto off = Row(side, 10.f).Align(Anchor::Center).Fill().Named("Inactive");
    Icon(off, art, 56.f).Tint(Colors::White.WithAlpha(0.7f));
    Title(off, caption, 42.f).Tint(Colors::White.WithAlpha(0.7f));
    inactive = off;
    return button;
}

/// Named "Play" like the home's own, under a group of its mode's name, so that either is found as the play button.
Handle<UIButtonView> PlayButton(Node& parent, std::string mode, const Tone& tone) {
    const auto holder = Group(parent, std::move(mode)).Size(0.f).On(Anchor::Center, 0.f, PlayButtonY);
    const auto button = TextButton(holder, "Play", "Chapters/play", tone, ButtonSize::Large).On(Anchor::Center).Shine();
    PressOnEnter(button);
    const Handle<UIButtonView> press = button;
    press->SetHapticGroup(HapticGroups::UiCtaClick);
    return press;
}

} // namespace

Ref<ChaptersPlayButtonView> ChaptersPlayButtonView::Build(Node& parent) {
    Draft root(parent, "ChaptersPlay");
    auto& view = Place(root).Size(0.f).On(Anchor::Bottom, 0.f, 560.f).Add<ChaptersPlayButtonView>();
    // The mode switch, which the first week keeps out of sight while the chapters are locked. The play buttons stand
    // apart from it, so that the first week's player can always play.
    const auto panel = Group(root, "Panel").Fill();
    view._panel = panel;
    view._ftueAnchor = Group(root, "FirstWeek").Size(0.f).On(Anchor::Center, 0.f, 180.f);

    const auto container = Group(root, "Buttons").Fill();
    view._buttonsContainer = container;

    // The switch: a dark track and a knob under the active side. Mirroring the track moves the knob across.
    const auto track = Box(panel, Theme::Ink.WithAlpha(0.55f), SwitchHeight / 2.f)
                           .Size(SwitchWidth, SwitchHeight)
                           .On(Anchor::Center)
                           .Named("Track");
    const auto mirror = Group(track, "Mirror").Fill();
    view._background = mirror;
    Card(mirror, Tones::Special).Size(HalfWidth - 8.f, SwitchHeight - 16.f).At(Anchor::Left, 8.f, 0.f).Named("Knob");

    view._worldButton = SwitchSide(track, "WorldSwitch", "world", "Chapters/world", -HalfWidth / 2.f, view._worldText,
                                   view._inactiveWorldText);
    view._seasonButton = SwitchSide(track, "SeasonSwitch", "lollipop", "Chapters/season", HalfWidth / 2.f,
                                    view._seasonText, view._inactiveSeasonText);

    const auto seasonSide = Handle<Node>(&view._seasonButton->Owner());
    view._lockImage = Icon(*seasonSide, "lock", 76.f).On(Anchor::Center).Named("Lock");
    view._notificationImage = Badge(*seasonSide).Size(64.f).On(Anchor::TopRight, -6.f, -6.f).Named("Badge");

    view._track = track;
    view._worldPlayButton = PlayButton(container, "WorldPlay", Tones::Go);
    view._seasonPlayButton = PlayButton(container, "SeasonPlay", Tones::Pink);
    view._worldPlayLabel = view._worldPlayButton->Owner().Find("Content/Label")->Get<Label>();
    view._seasonPlayLabel = view._seasonPlayButton->Owner().Find("Content/Label")->Get<Label>();
    view._playLabelSize = view._worldPlayLabel->FontSize();
    return root.Wake(view);
}

} // namespace Corvel
