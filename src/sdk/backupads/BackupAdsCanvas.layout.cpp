/*
 * Builds the node tree of the ad player once and returns a view whose handles point into it. Under
 * one panel sit two cards with the same rectangle, one for the running clip and one for the end
 * screen, plus the prompt, mute, timer and close controls. The buttons call Click, ToggleMute and
 * Close on the view, and the name, end title and prompt start empty.
 */
#include "sdk/backupads/BackupAdsCanvas.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel::Sdk {

using namespace Kit;

Ref<BackupAdsCanvas> BackupAdsCanvas::Build(Node& parent) {
    const auto canvas = ScreenCanvas(parent, "BackupAds");
    canvas->SetSortingOrder(SortingOrder);
    // The view sits on the canvas node and not on the panel, so switching the panel off does not
    // switch off the view's own node.
    const Ref<BackupAdsCanvas> view = canvas.Add<BackupAdsCanvas>();

    const auto panel = Group(canvas, "Panel");
    Sea(panel);
    view->_panel = panel;

    const auto video = Card(panel, Tones::Neutral).Fill({.left = 36.f, .bottom = 520.f, .right = 36.f, .top = 250.f});
    Glow(video, Colors::White, 760.f).On(Anchor::Center, 0.f, 120.f);
    Icon(video, "gamepad", 420.f).On(Anchor::Center, 0.f, 140.f);
    view->_gameName = Title(video, {}, 110.f).Size(900.f, 140.f).On(Anchor::Center, 0.f, -220.f);
    Tag(video, "BackupAds/Tag", Tones::Locked).At(Anchor::TopLeft, Theme::Gap, Theme::Gap);
    const auto bar = Bar(video, Tones::Reward, Ground::Color, 24.f).Dock(Anchor::Bottom, 24.f, 48.f, 40.f);
    view->_timeBar = bar.fill;
    const Handle<Button> watch = AsButton(video);
    watch->Clicked.Subscribe(view.Get(), &BackupAdsCanvas::Click);

    const auto end = Card(panel, Tones::Paper).Fill({.left = 36.f, .bottom = 520.f, .right = 36.f, .top = 250.f});
    Icon(end, "trophy", 360.f).On(Anchor::Center, 0.f, 180.f);
    view->_endTitle = Paragraph(end, {}, 80.f).Size(860.f, 260.f).On(Anchor::Center, 0.f, -220.f);
    const Handle<Button> again = AsButton(end);
    again->Clicked.Subscribe(view.Get(), &BackupAdsCanvas::Click);
    view->_endScreen = end;

    view->_downloadText = Title(panel, {}, 72.f).Size(960.f, 120.f).At(Anchor::Bottom, 0.f, 340.f);
    const auto getNow =
        TextButton(panel, "Download", "BackupAds/Install", Tones::Go).Width(640.f).At(Anchor::Bottom, 0.f, 150.f);
    const Handle<Button> install = getNow;
    install->Clicked.Subscribe(view.Get(), &BackupAdsCanvas::Click);

    const auto mute = IconButton(panel, "Mute", "sound").At(Anchor::TopLeft, Theme::Margin, 90.f);
    view->_muteIcon = mute.icon;
    const Handle<Button> muteButton = mute;
    muteButton->Clicked.Subscribe(view.Get(), &BackupAdsCanvas::ToggleMute);

    // The timer pill and the close button share the top right corner, so they overlap if both are
    // active.
    const auto timer = Pill(panel, "hourglass").Width(200.f).At(Anchor::TopRight, Theme::Margin, 100.f);
    view->_timerPill = timer;
    view->_timerText = timer.label;
    const auto close = CloseButton(panel).Named("CloseAd").At(Anchor::TopRight, Theme::Margin, 90.f);
    const Handle<Button> closeButton = close;
    closeButton->Clicked.Subscribe(view.Get(), &BackupAdsCanvas::Close);
    view->_closeButton = close;

    // The tree starts hidden, so building it puts nothing on screen before an ad is played.
    panel->Owner().SetActive(false);
    return view;
}

} // namespace Corvel::Sdk
