/*
 * Builds pages full of widgets, shoots each at two screen sizes and checks that no label's text
 * spills out of its box. A page is a name and a plain function that fills a screen, and the one
 * parameterised test runs them all, so a new page needs only a builder and an entry in the list at
 * the end. The builders also set currencies and start animations, which the test lets run for a
 * moment before it takes the pictures.
 */
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/display/RewardView.h"
#include "economy/header/HeaderView.h"
#include "engine/art/Art.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "support/Gallery.h"
#include "ui/effects/ShapedImages.h"
#include "ui/effects/UIGradient.h"
#include "ui/effects/UIWaveDeform.h"
#include "ui/effects/VandorImage.h"
#include "ui/kit/Kit.h"
#include "ui/leaderboard/GenericLeaderboardEntry.h"
#include "ui/leaderboard/LeaderboardView.h"
#include "ui/progress/LevelProgressView.h"
#include "ui/progress/ProgressBubblesView.h"
#include "ui/progress/ProgressDividerView.h"
#include "ui/texts/CircularTextLabel.h"
#include "ui/texts/ScrollingText.h"
#include "ui/widgets/NoThanksView.h"
#include "ui/widgets/PersistentConfettiView.h"
#include "ui/widgets/ProfilePicView.h"
#include "ui/widgets/SaveYourProgressView.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {
namespace {

using namespace Kit;
using enum Currency;

void Rewards(Node& screen) {
    const auto grid = Grid(screen, 4, {RewardView::Width, RewardView::Height}, 28.f);
    // Small and large amounts of the same currency stand side by side, so that the different looks
    // and lengths of number can be compared in one picture.
    const CurrencyAmount amounts[] = {{CO, 3},    {CO, 100},   {CO, 600},  {CO, 1000}, {CO, 1500}, {CO, 2000},
                                      {CO, 4000}, {CO, 75000}, {GE, 3},    {GE, 40},   {GE, 400},  {GE, 900},
                                      {GE, 1100}, {XP, 250},   {CHEST, 3}, {CHEST, 6}, {NO_ADS, 1}};
    for (const CurrencyAmount amount : amounts) {
        RewardView::Build(grid)->SetReward(amount);
    }
    const auto plain = RewardView::BuildStyled(grid, {.Reskinned = false, .SmallIcon = true});
    plain->SetReward({CO, 50});
    plain->EnableCheckMark(false);
    RewardView::Build(grid)->SetReward("crown", 2);

    const auto header = HeaderView::Build(screen);
    // The balance is set before the header initialises, and the later gain comes with a burst of
    // particles, so the picture shows the header while it is receiving something.
    CurrenciesController::SetCurrency(CO, 12500, false);
    header->OnServiceInitialize();
    header->ForceShowPlus();
    header->ForceSettingsVisible(true);
    CurrenciesController::AddCurrency(GE, 20, Corvel::Placement::debug,
                                      {.HudOptions = CurrencyHudOptions::BurstParticles(Vector3(1.f, -3.f, 0.f))});
}

void Effects(Node& parent) {
    const auto row = Row(parent, 48.f);
    Icon(row, "flags/fr", 160.f).Add<UIWaveDeform>();
    Make<VandorImage>(row, "Outlined", Colors::White, 8.f).Size(140.f)->SetSprite(Art::Get("chests/epic"));
    Make<SkewedImage>(row, "Skewed", Vector2(16.f, 0.f))
        .Size(180.f, 110.f)
        .Add<UIGradient>(Tones::Pink.face, Tones::Special.face);
    ProfilePicView::Build(row);
}

void Meters(Node& screen) {
    const auto level = LevelProgressView::Build(screen);
    level->Show(true);
    level->SetValue(0.42f);
    level->SetBest(70.f, 0.f);
    NoThanksView::Build(screen)->EnableButtons();

    const auto column = Column(screen, 64.f).Width(900.f).At(Anchor::Center);
    Title(Group(column).Height(200.f), Literal("COUNTRY CONQUERED"))
        .Add<CircularTextLabel>(520.f, Vector2(0.f, -460.f));
    // The fill keeps 6 units clear of the bar on three sides and 300 on the fourth, so the bar
    // looks partly full.
    const auto fill = Box(Bar(column), Tones::Go.face, RoundedBox::Round).Fill({6.f, 6.f, 300.f, 6.f});
    // The bubbles get a clipped group of their own inside the fill; the divider below is built on
    // the fill itself, outside that clip.
    ProgressBubblesView::Build(Group(fill).Clip(24.f));
    ProgressDividerView::Build(fill)->Play(1.f);
    Effects(column);
    const auto ticker = Box(column, Theme::Glass).Height(90.f).Clip(Theme::SmallCorner);
    // The label is made inside the clipped box first and then handed to the scroller, so whatever
    // runs past the box is cut off.
    ticker.Add<ScrollingText>(
        Title(ticker, Literal("Paint it all  -  Keep your trail short  -  Take the crown  -  "), 48.f));
    const auto panel = Panel(column).Height(290.f);
    AsColumn(panel, 0.f, Insets::All(Theme::Margin));
    SaveYourProgressView::Build(panel);
}

class League final : public LeaderboardView<GenericLeaderboardEntry> {
public:
    void OnWake() override { BuildPanel("Coins", GenericLeaderboardEntry::Height); }

    // Fills a row from its index alone, as rows are reused. The six names include markup and one
    // that is too long; from index 6 on there is no name. Points are divided as integers: index 6
    // gets 12000 / 7 = 1714.
    void RecycleItem(GenericLeaderboardEntry& row, int index) override {
        constexpr std::array Names{"Mika", "Odile", "<b>Bold</b>", "You", "A name far too long for any row", "Ravi"};
        const auto name = index < std::ssize(Names) ? std::optional<std::string>(Names[index]) : std::nullopt;
        // Ranks start at 1, which also keeps the division clear of zero. Index 3 is the row named
        // "You".
        row.Setup({.Id = "id", .DisplayName = name, .Points = 12000 / (index + 1), .PositionInRanking = index + 1},
                  true, index == 3);
    }
};

void Leaderboard(Node& screen) {
    Make<League>(screen, "League")->Show();
    PersistentConfettiView::Build(screen)->Play();
}

// The name becomes part of both the test's name and the picture's, so it must be unique and made
// of letters, digits or underscores.
struct Page {
    std::string name;
    void (*build)(Node& screen);
};

class WidgetGallery : public Gallery, public testing::WithParamInterface<Page> {};

TEST_P(WidgetGallery, EveryTextIsInItsPlace) {
    VandorStorage::Initialize();
    const auto screen = ScreenCanvas(Stage(), "Screen", View());
    Sea(screen);
    GetParam().build(screen);
    RunSeconds(0.6f);
    // A small and a tall screen; the height in the picture's name keeps the two shots of a page
    // apart.
    for (const Vector2Int size : {Vector2Int{540, 960}, {1080, 2400}}) {
        Screen::SetSize(size.x, size.y);
        Shoot(fmt::format("widgets-{}-{}", GetParam().name, size.y));
        for (const Handle<Label>& label : screen.GetNode().GetAllInChildren<Label>()) {
            // How far the laid out text is larger than its box in each direction. Less than one
            // unit is let pass, as are empty labels, and the check goes on after a failure, so
            // that one run names every label that spills.
            const Vector2 spill = label->Layout().Extent().Size() - label->GetRect().Size();
            EXPECT_TRUE(label->Text().empty() || std::max(spill.x, spill.y) < 1.f) << label->Owner().Path();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, WidgetGallery,
                         testing::Values(Page{"rewards", Rewards}, Page{"meters", Meters},
                                         Page{"leaderboard", Leaderboard}),
                         [](const auto& page) { return page.param.name; });

} // namespace
} // namespace Corvel
