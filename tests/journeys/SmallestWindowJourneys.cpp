#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/RectTransform.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "journeys/HomeJourney.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionsStateModel.h"
#include "meta/missions/WeeklyMissionsController.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace Corvel {
namespace {

/// The smallest window, in the languages whose words run longest and in one that reads from the right: the bar's
/// titles and the missions' words keep a size that reads, a mission too long for one line goes on two rather than
/// shrink, and the letters that hang below its last line keep clear of the progress bar under it.
class SmallestWindowJourney : public HomeJourney, public testing::WithParamInterface<std::string> {
protected:
    /// In canvas units: the least size of the interface's text, which a word may shrink to before it wraps.
    static constexpr float LeastSize = 36.f;
    /// Between a mission's last line and its bar, in canvas units.
    static constexpr float LeastGap = 8.f;

    SmallestWindowJourney() {
        _screenSize = {225, 400};
        Configure(R"({"Corvel.FTUE.IngameStartConfig": {"IsEnabled": false},
                      "Corvel.Missions.Model.MissionsV2Config": {"FirstTimeAppearance": 0}})");
        Locale::Override(GetParam() + ".UTF-8");
    }

    ~SmallestWindowJourney() override { Locale::Override(""); }

    /// The visible labels whose paths end with `suffix`.
    static std::vector<Handle<Label>> Labels(std::string_view suffix) {
        std::vector<Handle<Label>> found;
        for (const Handle<Label>& label : Scenes::FindAll<Label>()) {
            if (!label->Text().empty() && CanvasQuery::PathOf(label->Owner()).ends_with(suffix)) {
                found.push_back(label);
            }
        }
        return found;
    }

    static void ExpectToRead(const Label& label) {
        EXPECT_GE(label.Layout().FontSize(), LeastSize)
            << "\"" << label.Text() << "\" shrinks to " << label.Layout().FontSize() << " at "
            << CanvasQuery::PathOf(label.Owner()) << " in " << label.GetRect().Size().x << "x"
            << label.GetRect().Size().y;
        EXPECT_FALSE(label.Layout().Overflows()) << "\"" << label.Text() << "\" does not fit";
    }

    /// In screen pixels from the bottom left.
    static Rect OnScreen(Node& node) {
        const auto corners = RectTransform::Of(node).WorldCorners();
        const Canvas& canvas = *Canvas::Above(node);
        return Rect::FromMinMax(canvas.WorldToScreen(corners[0]), canvas.WorldToScreen(corners[2]));
    }

    /// The letters that hang below the words' last line keep clear of the bar under them, their neighbour.
    static void ExpectClearOfTheBar(Label& words) {
        const Handle<Node> bar = words.Owner().Parent()->Find("Bar");
        const std::optional<Rect> ink = CanvasQuery::InkOf(words.Owner());
        ASSERT_TRUE(bar && ink);
        const float scale = Canvas::Above(*bar)->ScaleFactor();
        EXPECT_GE(ink->Min().y - OnScreen(*bar).Max().y, LeastGap * scale) << "the words touch their bar";
    }

    /// Each mission's words, at the ends of `rows`' paths.
    void ExpectMissionsToRead(std::string_view rows, std::string_view screen) {
        const std::vector<Handle<Label>> words = Labels(std::string(rows) + "Column/Text");
        ASSERT_FALSE(words.empty()) << screen;
        for (const Handle<Label>& label : words) {
            SCOPED_TRACE(std::string(screen) + ": " + label->Text());
            ExpectToRead(*label);
            ExpectClearOfTheBar(*label);
        }
        Look(GetParam() + "-" + std::string(screen));
    }

    void ExpectTheTabsTitleToRead(std::string_view tab) {
        const std::vector<Handle<Label>> titles = Labels("NavBar/Mover/Bar/" + std::string(tab) + "/Title");
        ASSERT_EQ(titles.size(), 1u) << tab;
        ExpectToRead(*titles.front());
        // It may run over the bar beside its tab, never past the window's edges.
        const Rect shown = OnScreen(titles.front()->Owner());
        EXPECT_GE(shown.Min().x, 0.f);
        EXPECT_LE(shown.Max().x, static_cast<float>(_screenSize.x));
    }
};

TEST_P(SmallestWindowJourney, TheBarsTitlesAndTheDaysMissionsRead) {
    OpenHome();
    for (const std::string_view tab : {"Shop", "Characters", "Missions", "Home"}) {
        Tap("Bar/" + std::string(tab));
        _game->Wait(1.f);
        ExpectTheTabsTitleToRead(tab);
        if (tab == "Missions") {
            // The time left, the new set's button and the day's prize, over the missions.
            for (const std::string_view path : {"Daily/Header/Pill/Label", "Daily/Header/Refresh/Content/Label",
                                                "Daily/MainReward/Row/Column/Text"}) {
                const std::vector<Handle<Label>> words = Labels(path);
                ASSERT_EQ(words.size(), 1u) << path;
                ExpectToRead(*words.front());
            }
            ExpectMissionsToRead("Default/Card/State/", "daily-missions");
            Tap("LifetimeTab");
            _game->Wait(1.f);
            ExpectMissionsToRead("Default/Card/State/", "lifetime-missions");
        }
    }
}

/// A locked hero's card says what unlocks it, in as many as three lines over its bar.
TEST_P(SmallestWindowJourney, TheLockedHeroesMissionsRead) {
    OpenHome();
    Tap("Bar/Characters");
    _game->Wait(1.f);
    const std::vector<Handle<Label>> missions = Labels("Face/Locked/Mission");
    ASSERT_GE(missions.size(), 3u);
    for (const Handle<Label>& label : missions) {
        SCOPED_TRACE(label->Text());
        ExpectToRead(*label);
    }
    Look(GetParam() + "-locked-heroes");
}

/// The weekly missions, which take the place of the days' where they are on.
class SmallestWindowWeekJourney : public SmallestWindowJourney {
protected:
    SmallestWindowWeekJourney() { ConfigureVariant("weekly-missions"); }

    /// The day's prize says what wins it in as many as three lines, at a size that reads, clear of its bar.
    static void ExpectTheDaysPrizeToRead() {
        const std::vector<Handle<Label>> day = Labels("DayPrize/Panel/Row/Column/Title");
        ASSERT_EQ(day.size(), 1u);
        SCOPED_TRACE(day.front()->Text());
        ExpectToRead(*day.front());
        ExpectClearOfTheBar(*day.front());
    }
};

TEST_P(SmallestWindowWeekJourney, TheWeeksMissionsRead) {
    OpenHome();
    Tap("Bar/Missions");
    _game->Wait(1.f);
    ExpectMissionsToRead("Content/Default/Row/", "weekly-missions");
    ExpectTheDaysPrizeToRead();
}

/// Thursday's name is the longest of the week in Bengali ("বৃহস্পতিবার-এর" is one word), and long in the others.
TEST_P(SmallestWindowWeekJourney, TheDaysPrizeReadsOnThursday) {
    SetDate(DateTime{2027, 1, 7, 10, 0, 0});
    OpenHome();
    // Monday to Wednesday claimed: Thursday is the day.
    const std::vector<Ref<MissionDayModel>>& days = ServiceController::Get<WeeklyMissionsController>()->State()->Days();
    ASSERT_GE(days.size(), 4u);
    for (std::size_t index = 0; index < 3; ++index) {
        days[index]->SetClaimed();
    }
    Tap("Bar/Missions");
    _game->Wait(1.f);
    ASSERT_EQ(ServiceController::Get<WeeklyMissionsController>()->State()->GetCurrentDay(), days[3]);
    ExpectTheDaysPrizeToRead();
    Look(GetParam() + "-thursday-prize");
}

const auto Languages = testing::Values("kk", "bn", "hu", "ar");

INSTANTIATE_TEST_SUITE_P(Languages, SmallestWindowJourney, Languages,
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

/// With the languages whose day's name takes a case of its sentence, and a longer sentence for it.
INSTANTIATE_TEST_SUITE_P(Languages, SmallestWindowWeekJourney,
                         testing::Values("kk", "bn", "hu", "ar", "el", "ru", "pl"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace Corvel
