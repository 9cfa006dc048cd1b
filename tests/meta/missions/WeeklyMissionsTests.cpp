/*
 * Covers the weekly missions from their date and rounding helpers up to whole weeks that are saved
 * and loaded again. The first tests build single missions, days and views by hand with Kind and
 * need no services. The WeeklyMissions fixture then runs the real controller: a test sets the
 * debug clock, calls Launch to load or create the week, claims missions and days, and launches
 * again to see what survived. A day takes its missions when it becomes current, so the order of
 * claims and the clock decide what a test finds.
 */
#include "appservices/localization/SupportedLanguage.h"
#include "chests/ChestType.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "core/time/DebugTimeController.h"
#include "core/time/TimeProvider.h"
#include "economy/EconomyController.h"
#include "engine/assets/Assets.h"
#include "engine/data/Enum.h"
#include "engine/data/Json.h"
#include "engine/text/Localization.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionEventBus.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/MissionsStateModel.h"
#include "meta/missions/WeeklyMissionsController.h"
#include "meta/missions/config/MissionsV2Config.h"
#include "meta/missions/config/WeeklyMissionsConfig.h"
#include "meta/missions/weekly/MissionConfigModel.h"
#include "meta/missions/weekly/MissionModel.h"
#include "meta/missions/weekly/MissionUiTheme.h"
#include "meta/missions/weekly/MissionsDaysListView.h"
#include "meta/missions/weekly/MissionsListItemView.h"
#include "meta/missions/weekly/MissionsPrizePanelView.h"
#include "skins/SkinsTest.h"

#include <memory>
#include <regex>
#include <set>

namespace Corvel {

namespace {

// Makes a mission kind whose id doubles as its description key. Scope decides whether progress is
// buffered, and represent whether it is kept in ten-thousandths.
Ref<MissionModel> Kind(std::string id, MissionScopes scope = MissionScopes::Default, bool represent = false) {
    auto kind = MakeRef<MissionModel>();
    kind->Id = std::move(id);
    kind->DescriptionKey = kind->Id;
    kind->Scope = scope;
    kind->RepresentsFloat = represent;
    return kind;
}

TEST(WeeklyMissionsHelper, RoundsToEvenMultiplesAndMapsWeekdays) {
    struct Case {
        int value, nearest, expected;
    };
    // Halves go to the even multiple: 25 / 10 = 2.5 becomes 2 and gives 20, 35 / 10 = 3.5 becomes
    // 4 and gives 40, and 7 / 2 = 3.5 gives 8. A nearest of 0 returns the value as it is instead
    // of dividing by it.
    for (const Case c : {Case{25, 10, 20}, {35, 10, 40}, {7, 2, 8}, {44, 5, 45}, {3, 1, 3}, {9, 0, 9}}) {
        EXPECT_EQ(MissionsHelper::RoundToNearest(c.value, c.nearest), c.expected) << c.value << " to " << c.nearest;
    }
    // Indices outside 0 to 6 fall back to Monday on both sides; they do not wrap, or -1 would give
    // Sunday.
    EXPECT_EQ(MissionsHelper::IndexToDayOfWeek(7), DayOfWeek::Monday);
    EXPECT_EQ(MissionsHelper::IndexToDayOfWeek(-1), DayOfWeek::Monday);
    EXPECT_EQ(MissionsHelper::IndexToDayOfWeek(6), DayOfWeek::Sunday);
    EXPECT_EQ(MissionsHelper::DayOfWeekToIndex(DayOfWeek::Sunday), 6);
    EXPECT_EQ(MissionsHelper::DayOfWeekToIndex(DayOfWeek::Monday), 0);
}

TEST(WeeklyMissionsHelper, WeeksBeginOnMondayAndBelongToTheYearOfTheirMonday) {
    struct Case {
        DateTime date;
        int week, year;
    };
    // The week with 1 January counts as week 1, and each Monday after it starts the next. In 2026
    // that first week still belongs to the Monday of 29 December 2025 and keeps the number 53, so
    // 5 January 2026 is already week 2. In 2024, 14 March falls in the week of Monday 11 March,
    // ten weeks after 1 January, which makes 11.
    for (const Case c : {
             Case{DateTime(2025, 12, 29), 53, 2025}, // a Monday
             {DateTime(2025, 12, 31), 53, 2025},
             {DateTime(2026, 1, 1), 53, 2025}, // the Thursday after: still the same week
             {DateTime(2026, 1, 4, 23, 59), 53, 2025},
             {DateTime(2026, 1, 5), 2, 2026}, // the next Monday
             {DateTime(2024, 1, 1), 1, 2024}, // a Monday
             {DateTime(2024, 1, 8), 2, 2024},
             {DateTime(2024, 3, 14), 11, 2024},
         }) {
        EXPECT_EQ(MissionsStateModel::WeekNumber(c.date), c.week) << c.date.ToString();
        EXPECT_EQ(MissionsStateModel::WeekYear(c.date), c.year) << c.date.ToString();
    }
}

TEST(WeeklyMissionInstance, FloatProgressIsKeptInTenThousandthsAndCappedAtTheTarget) {
    struct Case {
        int stored, expected;
    };
    // The kind is marked as a float, so 45000 stands for 4.5 and reads as 4, while 55000 stands
    // for 5.5 and reads as 5, no higher than the target. The scope is Default, so the amount
    // counts without waiting in a buffer.
    for (const Case c : {Case{44999, 4}, {45000, 4}, {55000, 5}, {0, 0}}) {
        const auto mission = MakeRef<MissionInstanceModel>(Kind("paint", MissionScopes::Default, true), 5);
        mission->AddBufferedProgress(c.stored);
        EXPECT_EQ(mission->CurrentActual(), c.expected) << c.stored;
    }
}

TEST(WeeklyMissionInstance, ScopedProgressCompletesOnlyWithinOneScope) {
    const auto bus = MakeRef<MissionEventBus>();
    int completed = 0;
    bus->MissionCompleted.Subscribe([&completed](const Handle<MissionInstanceModel>&) { ++completed; });
    const auto mission = MakeRef<MissionInstanceModel>(Kind("kills_in_one_game", MissionScopes::Game), 5, bus);
    mission->AddBufferedProgress(3);
    // A scoped mission is shown as done or not done: with 3 of 5 in the buffer the player still
    // sees 0 of 1, because those 3 are lost if the game ends now.
    EXPECT_EQ(mission->CurrentVisual(), 0);
    EXPECT_EQ(mission->TargetVisual(), 1);
    EXPECT_TRUE(mission->ClearScopeBuffer(MissionScopes::Game));
    // The second clear finds an empty buffer and returns false, so the result tells whether
    // anything was dropped.
    EXPECT_FALSE(mission->ClearScopeBuffer(MissionScopes::Game));
    EXPECT_EQ(mission->CurrentActualWithBufferedProgress(), 0);
    mission->AddBufferedProgress(5);
    EXPECT_TRUE(mission->IsCompleted());
    EXPECT_EQ(mission->CurrentVisual(), 1);
    EXPECT_EQ(completed, 1);
    // Progress after completion must not fire the event again, or one mission would be announced
    // twice.
    mission->AddBufferedProgress(5);
    EXPECT_EQ(completed, 1);
    // The first caller gets true and later ones false, so that the follow-up to a completion is
    // run once.
    EXPECT_TRUE(mission->TryMarkCompletionHandled());
    EXPECT_FALSE(mission->TryMarkCompletionHandled());

    const auto loop = MakeRef<MissionInstanceModel>(Kind("loop", MissionScopes::Loop), 5);
    loop->AddBufferedProgress(2);
    // The end of a game ends its loops too, so a Game clear also empties a Loop buffer.
    EXPECT_TRUE(loop->ClearScopeBuffer(MissionScopes::Game));
}

TEST(WeeklyMissionDay, ClaimsReplacementsAndOrder) {
    const auto day = MakeRef<MissionDayModel>();
    for (const char* id : {"a", "b", "c"}) {
        day->AddMission(MakeRef<MissionInstanceModel>(Kind(id), 2));
    }
    day->Missions[0]->SetPrizeCurrency(CurrencyAmount{Currency::CO, 100});
    day->Missions[2]->AddBufferedProgress(2);
    // One finished mission is enough for something to be claimable, but the day's own prize waits
    // until all its missions are claimed.
    EXPECT_TRUE(day->IsAnythingClaimable());
    EXPECT_FALSE(day->IsClaimable());
    const auto ordered = day->GetOrderedUnclaimedMissions();
    ASSERT_EQ(ordered.size(), 3u);
    // The finished mission comes first although it sits in the last slot; the others follow in
    // slot order.
    EXPECT_EQ(ordered[0]->Mission().Id, "c");
    EXPECT_EQ(ordered[1]->Mission().Id, "a");

    const auto replacement = MakeRef<MissionInstanceModel>(Kind("d"), 3);
    replacement->SetPrizeCurrency(CurrencyAmount{Currency::GE, 5});
    // Index 3 is one past the last slot, and a null mission is no replacement. Both are refused
    // with false, leaving the day as it was.
    EXPECT_FALSE(day->TryReplaceMissionAt(3, replacement));
    EXPECT_FALSE(day->TryReplaceMissionAt(0, nullptr));
    ASSERT_TRUE(day->TryReplaceMissionAt(0, replacement));
    EXPECT_EQ(day->Missions[0]->Mission().Id, "d");
    // The prize belongs to the slot: the new mission's own 5 GE gives way to the 100 CO of the
    // mission it replaces.
    EXPECT_EQ(day->Missions[0]->PrizeCurrency(), (CurrencyAmount{Currency::CO, 100}));

    // SetClaimed does not ask for completion, so the untouched missions can be claimed directly to
    // bring the day to its own prize.
    for (const auto& mission : day->Missions) {
        mission->SetClaimed(true);
    }
    EXPECT_TRUE(day->IsClaimable());
    // No mission is left to claim here, so this is true on account of the day's prize alone, and
    // it turns false once that is claimed too.
    EXPECT_TRUE(day->IsAnythingClaimable());
    day->SetClaimed();
    EXPECT_FALSE(day->IsClaimable());
    EXPECT_FALSE(day->IsAnythingClaimable());
}

// A day's name stands in its sentence in the case that the sentence asks for, where "বৃহস্পতিবার-এর" used to join the
// plain name to a genitive ending, and "Mise na Středa" left the Czech name in the nominative; one that begins its
// sentence takes a capital, in languages that write the days in small letters. Russian and Polish once set the name
// apart in quotes ("Задания дня «Среда»") where the sentence wants it in the accusative.
TEST(WeeklyMissionDay, NamesItselfInTheCaseThatItsSentenceAsks) {
    struct Case {
        const char* language;
        int day;
        const char* term;
        const char* expected;
    };
    // A shared_ptr runs its deleter even for a null pointer, which a unique_ptr would not do.
    // English is thus set again however the test is left, and later tests do not inherit the last
    // language of the loop.
    const std::shared_ptr<void> english(nullptr, [](void*) { Localization::SetCurrentLanguage("English"); });
    for (const Case& each : {
             Case{"English", 0, "toast_complete_missions_first", "Finish Monday's missions first"},
             {"Bengali", 3, "toast_missions_already_completed", "বৃহস্পতিবারের মিশন শেষ!"},
             {"Bengali", 3, "toast_complete_day_first", "আগে বৃহস্পতিবার শেষ করো"},
             {"Czech", 2, "toast_missions_not_available", "Mise na středu tu ještě nejsou"},
             {"Czech", 6, "toast_complete_day_first", "Nejdřív dokonči neděli"},
             {"Finnish", 0, "toast_missions_already_completed", "Maanantain tehtävät tehty!"},
             {"Finnish", 2, "complete_all_missions_desc", "Tee keskiviikon tehtävät saadaksesi palkinnon"},
             {"Hungarian", 1, "toast_missions_not_available", "A keddi küldetések még nincsenek itt"},
             {"Hungarian", 6, "toast_complete_day_first", "Előbb fejezd be a vasárnapot"},
             {"Greek", 5, "toast_missions_already_completed", "Οι αποστολές του Σαββάτου έγιναν!"},
             {"Greek", 0, "toast_complete_day_first", "Τελείωσε πρώτα τη Δευτέρα"},
             {"Russian", 2, "toast_missions_already_completed", "Задания на среду выполнены!"},
             {"Polish", 6, "toast_complete_day_first", "Najpierw ukończ niedzielę"},
             {"Portuguese", 5, "toast_complete_day_first", "Acaba primeiro o sábado"},
             {"Turkish", 2, "toast_missions_already_completed", "Çarşamba görevleri tamam!"},
             {"Spanish", 2, "toast_complete_day_first", "Termina antes el miércoles"},
             {"Kazakh", 0, "completed_all_missions_title", "Дүйсенбі: барлық тапсырма орындалды!"},
         }) {
        Localization::SetCurrentLanguage(each.language);
        const MissionDayModel day(each.day, nullptr);
        EXPECT_EQ(day.Sentence(std::string("WeeklyMissions/") + each.term), each.expected)
            << each.language << " " << each.term;
    }
    // Every case that a language's sentence asks for, it gives for each day of the week.
    constexpr std::string_view Sentences[]{"toast_missions_already_completed", "toast_complete_missions_first",
                                           "toast_complete_day_first",         "toast_missions_not_available",
                                           "complete_all_missions_desc",       "completed_all_missions_title"};
    constexpr std::string_view Days[]{"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    // Group 1 takes the case suffix with its slash. A placeholder without a suffix does not match,
    // so only sentences that ask for a special form are checked.
    static const std::regex asked(R"(\{\[DAY_OF_WEEK_PARAMETER(/[a-z]+)\]\})");
    // The bound has to be the last language of the enum; one added behind Uzbek would not be
    // visited.
    for (int index = 0; index <= static_cast<int>(SupportedLanguage::Uzbek); ++index) {
        const std::string language(Enum::Name(static_cast<SupportedLanguage>(index)));
        Localization::SetCurrentLanguage(language);
        for (const std::string_view sentence : Sentences) {
            // The text needs a variable of its own, because the regex iterators point into it and
            // would dangle on a temporary.
            const std::string text = Localization::Translate("WeeklyMissions/" + std::string(sentence));
            for (auto match = std::sregex_iterator(text.begin(), text.end(), asked); match != std::sregex_iterator();
                 ++match) {
                for (const std::string_view day : Days) {
                    // With a suffix of "/abc", for example, Monday must have the term
                    // "WeeklyMissions/monday_full/abc". Each language therefore needs all seven
                    // days for every suffix that its sentences use.
                    const std::string term = "WeeklyMissions/" + std::string(day) + "_full" + (*match)[1].str();
                    EXPECT_TRUE(Localization::HasTerm(term)) << language << " asks for " << term << " in " << sentence;
                }
            }
        }
    }
}

TEST(WeeklyMissionWeek, ADayBecomesCurrentOnceTheDayBeforeIsClaimedAndItsWeekdayHasCome) {
    std::vector<Ref<MissionDayModel>> days;
    for (int index = 0; index < 7; ++index) {
        days.push_back(MakeRef<MissionDayModel>());
    }
    const auto states = [&days] {
        std::string text;
        for (const auto& day : days) {
            // The state's number picks the letter, so the string must follow the order of the
            // enum: K is claimed, C current, A a day that has come but is not current, L a day
            // still ahead.
            text += "UKCAL"[static_cast<int>(day->State())];
        }
        return text;
    };
    // Thursday, nothing claimed: Monday is current.
    EXPECT_EQ(MissionsStateModel::CurrentDayIndexFor(days, 3), 0);
    // The week's days know their indices through their saved form; set them by reading one.
    const auto week = MissionsStateModel::Deserialize(
        R"({"$id":"1","_wN":1,"_d":[{"_i":0,"_s":0,"_m":[]},{"_i":1,"_s":0,"_m":[]},{"_i":2,"_s":0,"_m":[]},
        {"_i":3,"_s":0,"_m":[]},{"_i":4,"_s":0,"_m":[]},{"_i":5,"_s":0,"_m":[]},{"_i":6,"_s":0,"_m":[]}]})",
        MissionAssetReferenceModel(), MissionConfigModel());
    // The lambda captured the vector by reference, so states() reads the loaded days from here on.
    days = week->Days();
    // On Thursday, index 3, the unclaimed Monday is current, Tuesday to Thursday have come and the
    // last three days stay locked.
    MissionsStateModel::UpdateDayStatesFor(days, MissionsStateModel::CurrentDayIndexFor(days, 3), 3);
    EXPECT_EQ(states(), "CAAALLL");

    // Monday claimed on Wednesday: Tuesday at once.
    days[0]->SetClaimed();
    // Tuesday, index 1, has already come by Wednesday, so the claim moves the week on at once. On
    // Monday itself it would have to wait for the next day.
    EXPECT_EQ(MissionsStateModel::CurrentDayIndexFor(days, 2), 1);
    // Monday claimed on Monday: Monday stays.
    EXPECT_EQ(MissionsStateModel::CurrentDayIndexFor(days, 0), 0);
    // A claimed day keeps its K even when it is the current one. With the clock on Monday, the
    // days that were available before go back to locked.
    MissionsStateModel::UpdateDayStatesFor(days, 0, 0);
    EXPECT_EQ(states(), "KLLLLLL");
    for (const auto& day : days) {
        day->SetClaimed();
    }
    // With everything claimed the index stays on Sunday and does not run past the end of the week.
    EXPECT_EQ(MissionsStateModel::CurrentDayIndexFor(days, 6), 6);
}

TEST(WeeklyMissionViews, RowsPanelsAndTheArrowFollowTheirRules) {
    const auto scoped = MakeRef<MissionInstanceModel>(Kind("kills_in_one_game", MissionScopes::Game), 5);
    EXPECT_EQ(MissionsListItemView::ProgressText(*scoped), "0 / 1");
    // An empty bar still shows the minimum value and not zero.
    EXPECT_FLOAT_EQ(MissionsListItemView::SliderValue(*scoped), MissionsListItemView::MinimumSliderValue);
    const auto plain = MakeRef<MissionInstanceModel>(Kind("kills"), 30);
    plain->AddBufferedProgress(12);
    EXPECT_EQ(MissionsListItemView::ProgressText(*plain), "12 / 30");

    struct Case {
        float x, scale;
    };
    // The scale climbs from 0 at 50 to 1 at 70, so 60 gives (60 - 50) / 20 = 0.5. It is held at 0
    // below that range and at 1 above it.
    for (const Case c : {Case{60.f, 0.5f}, {50.f, 0.f}, {40.f, 0.f}, {70.f, 1.f}, {500.f, 1.f}}) {
        EXPECT_FLOAT_EQ(MissionsPrizePanelArrowView::ScaleAt(c.x, 1000.f), c.scale) << c.x;
    }

    const CurrencyAmount rare = CurrencyAmount::Chest(ChestType::Rare);
    EXPECT_EQ(MissionsDayView::OutlineColor(rare), MissionsDayView::RareChestColor);
    EXPECT_EQ(MissionsDayView::OutlineColor({Currency::GE, 5}), MissionsDayView::GemsColor);
    // A chest without a colour of its own falls back to white.
    EXPECT_EQ(MissionsDayView::OutlineColor(CurrencyAmount::Chest(ChestType::Skin)), Colors::White);
    const MissionUiTheme& claimed = MissionUiTheme::GetTheme(rare, true, true);
    // Themes are compared by address, as GetTheme hands out references to shared objects. With the
    // second argument true, a rare chest and coins get one and the same theme, whatever the third
    // says.
    EXPECT_EQ(&MissionUiTheme::GetTheme({Currency::CO, 10}, true, false), &claimed);
    EXPECT_NE(&MissionUiTheme::GetTheme(rare, false, true), &claimed);
    // Prizes of one family share a theme: the RareNewChar chest uses that of the rare chest, and a
    // chest of coins that of plain coins.
    EXPECT_EQ(&MissionUiTheme::GetTheme(CurrencyAmount::Chest(ChestType::RareNewChar), false, false),
              &MissionUiTheme::GetTheme(rare, false, false));
    EXPECT_EQ(&MissionUiTheme::GetTheme(CurrencyAmount::Chest(ChestType::Coins), false, false),
              &MissionUiTheme::GetTheme({Currency::CO, 10}, false, false));
    // The cast makes an element that the theme does not know, which must throw rather than return
    // some default colour.
    EXPECT_THROW(MissionUiTheme::GetColor(claimed, static_cast<CustomizableElement>(9)), std::out_of_range);
}

/// The weekly missions with their own catalogue of nineteen kinds and the shipped pool, on a debug clock.
class WeeklyMissions : public SkinsTest {
protected:
    WeeklyMissions() {
        VandorStorage::Initialize();
        TimeProvider::SetUseDebugDate(true);
        DebugTimeController::SetOffset({});
        // The config is set here, ahead of Launch, so that the controller starts with the weekly
        // missions on and MissionsV2 off.
        Features().MissionsV2.Config().IsEnabled = false;
        Features().WeeklyMissions.Config().IsEnabled = true;
        Features().WeeklyMissions.Config().FirstTimeAppearance = -1;
    }

    ~WeeklyMissions() override {
        if (_controller) {
            _controller->Dispose();
        }
        DebugTimeController::SetOffset({});
    }

    void Launch() {
        if (_controller) {
            _controller->Dispose();
        }
        Start();
        // The catalogue must be registered before LoadModel runs. It gets one kind for each entry
        // of the shipped pool, named after the entry's MissionId, so that every entry can find its
        // kind.
        Assets::Register(MissionAssetReferenceModel::AssetKey, [] {
            auto catalogue = MakeRef<MissionAssetReferenceModel>();
            const auto pool = MissionConfigModel::Parse(WeeklyMissionsConfig().MissionsJson);
            for (const auto& entry : pool->Missions()) {
                catalogue->Add(Kind(entry->MissionId));
            }
            return Ref<Object>(catalogue);
        });
        ServiceController::Register(MakeRef<EconomyController>());
        ServiceController::Register(MakeRef<TimeProvider>(std::vector<std::string>()));
        // Economy and clock are registered first, so that both are there when the controller is
        // built and loads its week.
        const auto controller = MakeRef<WeeklyMissionsController>();
        ServiceController::Register(controller);
        _controller = controller;
        // ASSERT works only in a function returning void, and a failure leaves Launch but not the
        // test that called it.
        ASSERT_TRUE(Await(_controller->LoadModel({})));
    }

    /// Moves the clock to this week's day, Monday 0.
    static void SetToday(int index) {
        // The day is read from the debug clock and the difference added to the present offset: on
        // a Thursday, index 3, asking for 0 moves the clock back three days. Call it before
        // Launch, or the week is loaded under the old date.
        const int today = MissionsStateModel::GetAvailableDayIndex();
        DebugTimeController::SetOffset(DebugTimeController::Offset() + TimeSpan::FromDays(index - today));
    }

    Handle<WeeklyMissionsController> _controller;
};

TEST_F(WeeklyMissions, ANewWeekFillsTodayWithPrizedMissionsAndIsSaved) {
    SetToday(0);
    Launch();
    const auto week = _controller->State();
    ASSERT_TRUE(week);
    ASSERT_EQ(week->Days().size(), 7u);
    const auto day = week->GetCurrentDay();
    ASSERT_TRUE(day);
    EXPECT_EQ(day->Index(), 0);
    ASSERT_EQ(day->Missions.size(), 4u);
    for (const auto& mission : day->Missions) {
        ASSERT_TRUE(mission->PrizeCurrency());
        EXPECT_EQ(mission->PrizeCurrency()->Currency, Currency::CO);
        EXPECT_GT(mission->PrizeCurrency()->Quantity, 0);
        EXPECT_EQ(mission->GetMissionConfigModel()->CurrencyPrizePlacementId, "co_mission_claim");
        EXPECT_GE(mission->TargetActual(), 1);
    }
    // Tuesday stays empty, as missions are drawn for a day when it becomes current and not for the
    // whole week ahead.
    EXPECT_TRUE(week->Days()[1]->Missions.empty());
    EXPECT_EQ(day->Reward(), (CurrencyAmount{Currency::GE, 5}));

    // Launch alone has stored the week, with no call to Save. The week is object 1, and each day
    // refers back to it by "$ref" instead of holding a copy.
    const auto saved = Json::Parse(VandorStorage::GetString(WeeklyMissionsController::WeeklyMissionsKey));
    EXPECT_EQ(saved["$id"].AsString(), "1");
    EXPECT_EQ(saved["_d"].At(0)["_sM"]["$ref"].AsString(), "1");
    EXPECT_EQ(saved["_d"].At(0)["_m"].Size(), 4u);
    EXPECT_EQ(saved["_d"].At(0)["_m"].At(0)["_PC"]["Quantity"].AsInt(), day->Missions[0]->PrizeCurrency()->Quantity);
}

TEST_F(WeeklyMissions, ProgressAndClaimsSurviveARestart) {
    SetToday(0);
    Launch();
    auto day = _controller->State()->GetCurrentDay();
    const std::string first = day->Missions[0]->Mission().Id;
    const int target = day->Missions[0]->TargetActual();
    day->Missions[0]->SetCompleted();
    day->Missions[0]->SetClaimed(true);
    _controller->Save();

    Launch();
    // The day is fetched anew, because the one held so far belongs to the disposed controller and
    // would show the old state.
    day = _controller->State()->GetCurrentDay();
    ASSERT_EQ(day->Missions.size(), 4u);
    EXPECT_EQ(day->Missions[0]->Mission().Id, first);
    EXPECT_EQ(day->Missions[0]->TargetActual(), target);
    EXPECT_TRUE(day->Missions[0]->IsClaimed());
    // A completed mission must come back as handled, or its completion would be treated as new
    // after every restart.
    EXPECT_TRUE(day->Missions[0]->IsCompletionHandled());
}

TEST_F(WeeklyMissions, TheWeekOutlivesNewYearAndNotAYear) {
    // Monday is claimed on the Wednesday before a new year that begins on a Friday.
    const auto setClock = [](DateTime when) { DebugTimeController::SetOffset(when - DateTime::Now()); };
    setClock(DateTime(2026, 12, 30, 12, 0));
    Launch();
    auto day = _controller->State()->GetCurrentDay();
    // It is Wednesday, but the unclaimed Monday is still current.
    ASSERT_EQ(day->Index(), 0);
    for (const auto& mission : day->Missions) {
        mission->SetClaimed(true);
    }
    day->SetClaimed();
    _controller->Save();

    setClock(DateTime(2027, 1, 1, 12, 0));
    Launch();
    ASSERT_TRUE(_controller->State()->IsMatchingCurrentDateWeek());
    EXPECT_TRUE(_controller->State()->Days()[0]->IsClaimed()) << "the week goes on through 1 January";
    // Monday was claimed, so Tuesday is current although the clock says Friday.
    EXPECT_EQ(_controller->State()->GetCurrentDay()->Index(), 1);

    // The same week number a year later is another week.
    setClock(DateTime(2027, 12, 29, 12, 0));
    // Both dates fall in week 53, of 2026 and of 2027, so the number alone could not tell the two
    // weeks apart.
    EXPECT_EQ(MissionsStateModel::WeekNumber(DateTime(2027, 12, 29)),
              MissionsStateModel::WeekNumber(DateTime(2026, 12, 30)));
    // Asked before the next Launch, the week still in memory already fails to match, as the check
    // follows the clock.
    EXPECT_FALSE(_controller->State()->IsMatchingCurrentDateWeek());
    Launch();
    EXPECT_FALSE(_controller->State()->Days()[0]->IsClaimed());
}

TEST_F(WeeklyMissions, AWeekSavedWithoutItsYearMatchesOnItsNumberAndThenKeepsItsYear) {
    const auto setClock = [](DateTime when) { DebugTimeController::SetOffset(when - DateTime::Now()); };
    setClock(DateTime(2026, 12, 30, 12, 0));
    const int week = MissionsStateModel::WeekNumber(DateTime(2026, 12, 30));
    // This save has a week number but no "_wY", and its Monday carries state 1, which is claimed.
    // That claim shows below whether the week was kept or replaced.
    VandorStorage::SetString(WeeklyMissionsController::WeeklyMissionsKey,
                             R"({"$id":"1","_wN":)" + std::to_string(week) +
                                 R"(,"_d":[{"_i":0,"_s":1,"_m":[]},{"_i":1,"_s":0,"_m":[]},{"_i":2,"_s":0,"_m":[]},
        {"_i":3,"_s":0,"_m":[]},{"_i":4,"_s":0,"_m":[]},{"_i":5,"_s":0,"_m":[]},{"_i":6,"_s":0,"_m":[]}]})");
    Launch();
    ASSERT_TRUE(_controller->State()->IsMatchingCurrentDateWeek());
    EXPECT_TRUE(_controller->State()->Days()[0]->IsClaimed());
    // Loading has written the year back without a call to Save, so the next launch can compare
    // number and year.
    const auto saved = Json::Parse(VandorStorage::GetString(WeeklyMissionsController::WeeklyMissionsKey));
    EXPECT_EQ(saved["_wY"].AsInt(), 2026);

    // Once it has its year, the same number a year later is another week.
    setClock(DateTime(2027, 12, 29, 12, 0));
    Launch();
    EXPECT_FALSE(_controller->State()->Days()[0]->IsClaimed());
}

TEST_F(WeeklyMissions, AnUnreadableWeekIsReportedAndReplaced) {
    SetToday(0);
    // The mission id "gone" is not in the catalogue. One such mission makes the whole state
    // unreadable, and a new week of seven days takes its place.
    VandorStorage::SetString(WeeklyMissionsController::WeeklyMissionsKey,
                             R"({"$id":"1","_wN":1,"_d":[{"_i":0,"_s":2,"_m":[{"_mId":"gone","_t":1}]}]})");
    Launch();
    EXPECT_TRUE(TakeError("Could not load WeeklyMissions state model"));
    ASSERT_TRUE(_controller->State());
    EXPECT_EQ(_controller->State()->Days().size(), 7u);
}

TEST_F(WeeklyMissions, KindsAreNotRepeatedUntilThePoolRunsOut) {
    // On Sunday every weekday has come, so claiming a day makes the next one current at once and
    // the test can walk through the week without moving the clock.
    SetToday(6);
    Launch();
    const auto week = _controller->State();
    std::set<const MissionModel*> seen;
    for (int index = 0; index < 4; ++index) {
        const auto day = week->GetCurrentDay();
        ASSERT_EQ(day->Index(), index);
        for (const auto& mission : day->Missions) {
            // Kinds are compared by pointer, since missions of one kind share the same model;
            // insert returns false for a kind that was already drawn.
            EXPECT_TRUE(seen.insert(mission->MissionRef().Get()).second) << mission->Mission().Id;
            mission->SetClaimed(true);
        }
        day->SetClaimed();
    }
    const auto friday = week->GetCurrentDay();
    ASSERT_EQ(friday->Index(), 4);
    ASSERT_EQ(friday->Missions.size(), 4u);
    std::set<const MissionModel*> fridayKinds;
    // Four days of four missions use 16 of the 19 kinds, so Friday's first three slots take the
    // last unused ones.
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_FALSE(seen.contains(friday->Missions[static_cast<std::size_t>(slot)]->MissionRef().Get()));
        fridayKinds.insert(friday->Missions[static_cast<std::size_t>(slot)]->MissionRef().Get());
    }
    // The fourth slot has to repeat a kind from an earlier day, but it must not double one of
    // Friday's own.
    EXPECT_FALSE(fridayKinds.contains(friday->Missions[3]->MissionRef().Get()));
}

TEST_F(WeeklyMissions, AReplacementKeepsTheSlotAndThePrize) {
    SetToday(0);
    Launch();
    const auto week = _controller->State();
    const auto day = week->GetCurrentDay();
    // The copied Ref keeps the old mission alive after it has left the day, so that it can be
    // passed in once more below.
    const auto old = day->Missions[1];
    // The drawn prize is a CO amount, so 7 GE can be found on the replacement only if it was taken
    // over from the old mission.
    old->SetPrizeCurrency(CurrencyAmount{Currency::GE, 7});
    const auto replacement = week->ReplaceMission(old, day);
    ASSERT_TRUE(replacement);
    EXPECT_EQ(day->Missions[1], replacement);
    EXPECT_EQ(replacement->PrizeCurrency(), (CurrencyAmount{Currency::GE, 7}));
    // The old mission is no longer in the day, so there is no slot to fill and the result is null.
    EXPECT_FALSE(week->ReplaceMission(old, day));
}

} // namespace

} // namespace Corvel
