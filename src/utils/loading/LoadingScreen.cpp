#include "utils/loading/LoadingScreen.h"

#include "engine/canvas/RectTransform.h"
#include "engine/runtime/Application.h"
#include "ui/framework/capture/UIPopupBackgroundBlitIgnore.h"
#include "ui/kit/Kit.h"
#include "utils/loading/LoadingMotion.h"

#include <array>

namespace Corvel {

using namespace Kit;

namespace {

constexpr int BootSortingOrder = 30000;

struct LogoLetter {
    const char* Glyph;
    Tone Paint;
    float X;
    float Y;
    float Tilt;
};

constexpr std::array<LogoLetter, 6> LogoLetters{{
    {"C", Tones::Danger, -375.f, -18.f, 9.f},
    {"O", Tones::Reward, -220.f, 8.f, 4.f},
    {"R", Tones::Go, -62.f, 20.f, 1.f},
    {"V", Tones::Mint, 96.f, 20.f, -2.f},
    {"E", Tones::Special, 248.f, 6.f, -5.f},
    {"L", Tones::Pink, 385.f, -18.f, -9.f},
}};

void BuildLogo(Node& parent) {
    constexpr float LetterSize = 250.f;
    constexpr float Lip = 16.f;
    const auto logo = Group(parent, "Logo").Size(1000.f, 320.f).On(Anchor::Center, 0.f, 590.f);
    // The name is spelt in Latin letters, from the left, whatever side the interface reads from.
    RectTransform::Of(logo.GetNode()).SetKeepsLeftToRight(true);
    for (const LogoLetter& letter : LogoLetters) {
        const auto slot =
            Group(logo, letter.Glyph).Size(260.f, 340.f).On(Anchor::Center, letter.X, letter.Y).Tilt(letter.Tilt);
        const auto face = Title(slot, Literal(letter.Glyph), LetterSize).Tint(letter.Paint.face);
        face->SetOutline(Theme::Ink, 0.075f);
        face->SetShadow(Theme::Ink, {0.f, -Lip / LetterSize});
    }
}

void BuildIsland(Node& parent) {
    const auto island = Icon(parent, "loading-island", 1000.f).On(Anchor::Center, 0.f, -200.f);
    Place(HoppingMascot::Build(island, 400.f)->Owner()).On(Anchor::Center, -30.f, 130.f);
}

} // namespace

Node& LoadingScreen::Build(Node& parent) {
    const auto screen = Group(parent, "LoadingScreen");
    Sea(screen);
    BuildIsland(screen);
    BuildLogo(screen);
    Title(screen, "Loading/Tagline", 62.f).Size(900.f, 90.f).On(Anchor::Center, 0.f, 400.f);

    // Low, so that the privacy questions, which the first start asks over this card, stand clear of the caption.
    const auto pill = Box(screen, Colors::White, RoundedBox::Round).Size(300.f, 84.f).At(Anchor::Bottom, 0.f, 120.f);
    Place(PaintDots::Build(pill)->Owner()).At(Anchor::Center);
    Title(screen, "Loading/Loading", 58.f).Size(900.f, 90.f).At(Anchor::Bottom, 0.f, 214.f);
    Text(screen, Literal(Application::Version), Theme::SmallText)
        .Tint(Colors::White.WithAlpha(0.7f))
        .At(Anchor::BottomRight, Theme::Margin, Theme::Gap);
    return screen;
}

void LoadingScreen::BuildForBoot(Node& sceneRoot) {
    const auto canvas = ScreenCanvas(sceneRoot, "Boot");
    canvas->SetSortingOrder(BootSortingOrder);
    // A popup that opens at start-up takes its picture of home while this card still fades over it.
    canvas->Owner().Add<UIPopupBackgroundBlitIgnore>();
    Build(canvas);
}

} // namespace Corvel
