/*
 * Builds the node trees that AdCanvas switches and animates: the banner once, with the canvas
 * itself, and the cover and cards each time they are needed. Build must finish the banner before
 * handing out the view, since the visibility methods use its handles without checking them.
 * BuildCard returns handles to just the parts that the countdown changes or listens to, and the
 * caller destroys the root.
 */
#include "sdk/placeholder/AdCanvas.h"

#include "engine/tween/Tween.h"
#include "sdk/QuorvinSettings.h"
#include "ui/kit/Kit.h"

namespace Corvel::Sdk {

using namespace Kit;

namespace {

/// Over the game's loading overlay, and under the privacy pages.
constexpr int SortingOrder = 30500;
constexpr float PopScale = 0.85f;
constexpr float PopSeconds = 0.25f;

} // namespace

Ref<AdCanvas> AdCanvas::Build(Node& parent) {
    const auto canvas = ScreenCanvas(parent, "Ads");
    canvas->SetSortingOrder(SortingOrder);
    const Ref<AdCanvas> view = canvas.Add<AdCanvas>();
    view->BuildBanner();
    return view;
}

void AdCanvas::BuildBanner() {
    const Color color = QuorvinSettings::Get().BannerBackgroundColor;
    // Both the background and the strip inside it start hidden. The strip shows only when both are
    // active, which takes a wanted background as well as a visible banner.
    const auto background = Box(Owner(), color, 0.f).Dock(Anchor::Bottom, BannerHeight).Named("Banner").Hidden();
    // The desktop's banners are the game's own, which ask the player to another of its modes.
    const auto strip = Box(background, Theme::Tray).Fill(16.f).Named("Card").Hidden();
    AsButton(strip)->Clicked.Subscribe(this, &AdCanvas::OnBannerTapped);
    AsRow(strip, Theme::Gap, {.left = Theme::Margin, .right = Theme::Margin});
    Icon(strip, "mascot", 92.f);
    const auto words = Column(strip, 0.f).Grow().Named("Words");
    Text(words, "TeamBattle/Title", 40.f).Height(52.f);
    Note(words, "Ads/Banner", 32.f).Height(44.f);
    Tag(strip, "Ads/Tag", Tones::Reward);
    _bannerBackground = background;
    _banner = strip;
}

void AdCanvas::BuildCover() {
    const auto cover = Group(Owner(), "Cover");
    Sea(cover);
    Icon(cover, "hourglass", 220.f).On(Anchor::Center, 0.f, 90.f);
    Title(cover, "Ads/Loading").Size(900.f, 110.f).On(Anchor::Center, 0.f, -110.f);
    _cover = cover;
    // Comes right after the banner's background among the siblings, so a card that is already open
    // keeps its place after the cover.
    _cover->SetSiblingIndex(_bannerBackground->SiblingIndex() + 1);
}

AdCanvas::CardView AdCanvas::BuildCard(bool isRewarded) {
    const auto root = Group(Owner(), "AdCard");
    Sea(root);
    const Tone& tone = isRewarded ? Tones::Reward : Tones::Neutral;
    const auto popup = Popup(root, isRewarded ? "Ads/RewardedTitle" : "Ads/InterstitialTitle", tone);
    popup.dimmer->SetAlpha(0.f);

    const auto screen = Tray(popup).Height(480.f);
    const auto ring = Ring(screen, 360.f, tone).On(Anchor::Center);
    Icon(screen, "mascot", 210.f).On(Anchor::Center);
    Tag(screen, "Ads/Tag", Tones::Locked).At(Anchor::TopLeft, Theme::Gap, Theme::Gap);
    const auto timer = Pill(screen, "hourglass").Width(170.f).At(Anchor::BottomRight, Theme::Gap, Theme::Gap);

    Text(popup, isRewarded ? "Ads/RewardedNote" : "Ads/InterstitialNote", 48.f);

    Node& panel = popup;
    panel.SetLocalScale(PopScale);
    // Runs in unscaled time because the local mediation sets the time scale to 0 while a card
    // plays; a scaled tween would leave the popup at 0.85 of its size.
    Tween::Scale(panel, 1.f, PopSeconds).Ease(Ease::OutBack).Unscaled();

    CardView card{.Root = root, .Ring = ring.fill, .Seconds = timer.label};
    // An interstitial's card leaves Close empty, which PlayCard checks before it subscribes, so
    // that card can only run its time out.
    if (isRewarded) {
        card.Close = CloseButton(popup).Named("CloseAd");
    }
    return card;
}

} // namespace Corvel::Sdk
