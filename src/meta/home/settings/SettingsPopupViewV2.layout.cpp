/*
 * Builds the node tree of the settings popup and hands its widgets to the view. Rows with a slider
 * or a switch come first, then the panels for codes and server, then the buttons that lead to them
 * and elsewhere. The view is woken last, because waking subscribes to the handles filled here.
 * Which buttons and rows show is left to the view when it opens.
 */
#include "meta/home/settings/SettingsPopupViewV2.h"

#include "appservices/haptics/HapticGroups.h"
#include "economy/display/RewardView.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "meta/home/settings/ServerPanel.h"
#include "meta/home/settings/SettingsSliderHelper.h"
#include "meta/offers/RedeemCodePanel.h"
#include "social/FriendsListPopupView.h"
#include "social/friends/list/FriendsListFriendItem.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/texts/LabelHelpers.h"
#include "ui/transitions/UITransition.h"
#include "ui/widgets/CloseOnRequest.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr Vector2 SwitchSize{168.f, 92.f};
constexpr PlateStyle KnobStyle{.radius = RoundedBox::Round, .lip = 6.f, .hasGloss = false, .hasShadow = false};

// What a row's control still needs: the row to be placed in, and the icon with both of its
// pictures.
struct SettingRow {
    Widget<LinearLayout> row;
    SettingsIcons icons;
};

// The text grows to take the free width, so a control added to the row afterwards ends up at its
// far side. Both pictures are looked up here once, and the helper only swaps between them.
SettingRow Setting(Node& parent, const std::string& name, std::string_view onArt, std::string_view offArt) {
    const auto row = Row(parent).Height(Theme::TouchTarget);
    const auto icon = Icon(row, onArt, 76.f);
    Text(row, "Settings/" + name).Align(Anchor::Left).Grow();
    return {row, {icon, Art::Get(onArt), Art::Get(offArt)}};
}

// The helper is added to the slider's own node, so that it hears the release of the finger that
// drags it.
SettingsSliderHelper& Volume(Node& parent, const std::string& name, std::string_view onArt, std::string_view offArt) {
    const auto [row, icons] = Setting(parent, name, onArt, offArt);
    const auto slider = SliderBar(row, name).Width(400.f);
    return slider.Add<SettingsVolumeSliderHelper>(Handle<Slider>(slider), icons);
}

// Builds a switch from a track, a coloured layer that fades in over it, and a slider whose knob
// glides along a rail. The helper sits on the track, so a tap on its whole area switches, not just
// one on the knob.
SettingsSliderHelper& OnOff(Node& parent, const std::string& name, std::string_view onArt, std::string_view offArt) {
    const auto [row, icons] = Setting(parent, name, onArt, offArt);
    const auto track = Box(row, Tones::Locked.face, RoundedBox::Round).Named(name).Size(SwitchSize.x, SwitchSize.y);
    const Handle<UIButtonView> button = AsButton(track);
    // The button's own sound and vibration are turned off, since the view plays the feedback when
    // the switch changes; otherwise a tap would give both.
    button->SetPlayAudioOnClick(false);
    button->SetHapticGroup(HapticGroups::None);

    const auto onState = FadeGroup(track, "On");
    Box(onState, Tones::Go.face, RoundedBox::Round).Fill(-1.f);
    // Inset by half the height, 92 / 2 = 46, at each side, the rail is 168 - 92 = 76 wide. A knob
    // of 74 centred on an end of it stays 46 - 37 = 9 inside the track.
    const auto rail = Group(track, "Rail").Fill(Insets::Sides(SwitchSize.y / 2.f, 0.f));
    auto& slider = rail.Add<Slider>();
    slider.SetKnob(Make<Plate>(rail, "Knob", Tones::Paper, KnobStyle).Size(74.f).GetRect());
    return track.Add<SettingsSliderHelper>(Handle<Slider>(slider), Handle<CanvasGroup>(onState), icons);
}

} // namespace

Ref<SettingsPopupViewV2> SettingsPopupViewV2::Build(Node& parent) {
    Draft root(parent, "Settings");
    auto& view = root->Add<SettingsPopupViewV2>();
    Node& content = view.CreateContent(UITransitions::Popup());
    const auto popup = Popup(content, "Settings/Title", Tones::Neutral);
    CloseOnRequest(view, popup);

    const auto controls = Column(popup, 14.f);
    view._soundSliderHelper = Volume(controls, "Sound", "sound", "sound-off");
    view._musicSliderHelper = Volume(controls, "Music", "music", "sound-off");
    view._hapticSliderHelper = OnOff(controls, "Vibration", "vibration", "vibration-off");
    // One picture serves both ends, so the icon looks the same whichever side is chosen.
    view._minimapSliderHelper = OnOff(controls, "Minimap", "map", "map");
    Ornament(popup);

    // Both panels must exist before BuildLinks, which takes them as the owners of its click
    // subscriptions.
    view._redeemCodePanel = RedeemCodePanel::Build(content, popup);
    view._serverPanel = ServerPanel::Build(content, popup);
    view.BuildLinks(popup);
    Note(popup, {}, 36.f).Named("Version").Add<VersionView>();
    // Waking comes last: OnWake uses the four slider helpers and the code panel without checking
    // that they are set.
    return root.Wake(view);
}

void SettingsPopupViewV2::BuildLinks(Node& panel) {
    const auto rows = Column(panel);
    // The owner is the object whose method the click calls: this view for most buttons, a panel
    // for codes and server. The button is returned so that the caller can add an icon or keep a
    // handle.
    const auto link = [](Node& row, const std::string& name, const Tone& tone, auto* owner, auto onClick) {
        const auto button = TextButton(row, name, "Settings/" + name, tone, ButtonSize::Small).Width(200.f).Grow();
        Handle<UIButtonView>(button)->Click.Subscribe(owner, onClick);
        return button;
    };

    const auto rewards = Row(rows);
    const auto friends =
        link(rewards, "Friends", Tones::Go, this, &SettingsPopupViewV2::OnAddFriendsClicked).WithIcon("gift");
    _addFriendsButton = friends;
    // A dot while a friend is online.
    const auto online = Disc(friends, Colors::White, 40.f).Named("FriendOnline").On(Anchor::TopRight, -8.f, -8.f);
    // The smaller disc leaves a white ring of (40 - 28) / 2 = 6 around the colour.
    Disc(online, FriendsListFriendItem::OnlineBadgeColor, 28.f).On(Anchor::Center);
    friends.Add<OnlineFriendsIndicator>().Root = online;
    _redeemCodesButton =
        link(rewards, "Codes", Tones::Pink, _redeemCodePanel.Get(), &RedeemCodePanel::Show).WithIcon("ticket");
    link(rewards, "Server", Tones::Neutral, _serverPanel.Get(), &ServerPanel::Show).WithIcon("world");

    const auto account = Row(rows).Named("AccountRow");
    // Keeping the row lets the view hide it whole, so that no empty row stays behind without data
    // saving.
    _accountButton = account;
    link(account, "Account", Tones::Go, this, &SettingsPopupViewV2::OnAccountClicked).WithIcon("cloud");

    // The privacy page's name is long in some languages, so it has a row of its own.
    link(Row(rows, 16.f), "Privacy", Tones::Neutral, this, &SettingsPopupViewV2::OnPrivacyClicked);
    // The view reaches this row as the parent of the help button in order to hide it, so both
    // buttons must stay its direct children.
    const auto support = Row(rows, 16.f);
    _communityButton = link(support, "Community", Tones::Neutral, this, &SettingsPopupViewV2::OnCommunityClicked);
    _helpButton = link(support, "Help", Tones::Neutral, this, &SettingsPopupViewV2::OnHelpClicked);
}

} // namespace Corvel
