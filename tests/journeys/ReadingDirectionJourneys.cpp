#include "appservices/localization/LanguageManager.h"
#include "characters/CharactersManager.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Enum.h"
#include "engine/input/Key.h"
#include "engine/platform/Locale.h"
#include "engine/platform/window/Gamepads.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/text/Localization.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/hud/notifications/DeathNoticeView.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/DeathReason.h"
#include "gameplay/match/player/Player.h"
#include "journeys/BackendJourney.h"
#include "journeys/ChapterEntry.h"
#include "journeys/ScreenReads.h"
#include "meta/world/ProfileController.h"
#include "meta/world/WorldV3PlayerModel.h"
#include "online/lobby/promo/PartyPromoPopupView.h"
#include "ui/framework/UIController.h"
#include "ui/kit/parts/PadKeyboard.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <tuple>

namespace Corvel {
namespace {

/// Off the middle by less than this share of the screen's width, a control has no side.
constexpr float MiddleShare = 0.03f;
/// How far a mirrored place may stand from the exact mirror image, as a share of the screen's width.
constexpr float SlackShare = 0.03f;

/// The places of the controls and texts on the screen, by kind and path, in pixels from the bottom left.
using Places = std::map<std::string, Rect>;

/// A screen as a player reaches it from home, and what on it must turn that is not a control: the letters of texts,
/// which their alignment places, and parts such as a flag or those of bars and sliders that show their value. What
/// reads the same both ways keeps its side: the pause button, which stands where the minimap leaves room, and the
/// minimap's map of the arena.
struct SidedScreen {
    const char* name;
    /// The overlay in assets/config/variants that the screen needs, if any.
    const char* variant = nullptr;
    std::function<void(class ReadingDirectionJourney&)> open;
    /// Controls that the screen shows in both readings, each in the mirror image of the other; every other control
    /// that has a side is held to the same wherever it shows in both.
    std::vector<const char*> controls;
    /// What graphics draw: texts, and fills.
    std::vector<const char*> texts;
    std::vector<const char*> parts;
    /// Controls, or those on a path, and parts that stand where they stood.
    std::vector<const char*> kept;
    /// Texts or parts that read one before the other: the first stands left of the second, and then right of it.
    std::vector<std::pair<const char*, const char*>> order;
    /// Signs that point along the reading, and turn over with it, and signs that face one way in every language, such
    /// as the play triangle.
    std::vector<const char*> turned;
    std::vector<const char*> upright;
};

void PrintTo(const SidedScreen& screen, std::ostream* out) {
    *out << screen.name;
}

/// The same screen read from the left and then from the right: every control that has a side, and every text and part
/// named, stands in the mirror image of its place.
class ReadingDirectionJourney : public BackendJourney,
                                public testing::WithParamInterface<std::tuple<SidedScreen, SupportedLanguage>> {
public:
    ReadingDirectionJourney() {
        Configure(R"({"Corvel.FTUE.IngameStartConfig": {"IsEnabled": false},
                      "Corvel.Missions.Model.MissionsV2Config": {"FirstTimeAppearance": 0}})");
        if (Sided().variant) {
            ConfigureVariant(Sided().variant);
        }
    }

    void Open(std::string_view path) { Tap(path); }

    void OpenScreen(std::string_view path, std::string_view screen) {
        Tap(path);
        ASSERT_TRUE(Reach(screen)) << screen;
        _game->Wait(1.f);
        CloseWhatOpensBySelf();
    }

    /// The first match of a hero with powers opens on their explanation.
    void OpenPowers() {
        ServiceController::Get<CharactersManager>()->SelectCharacter("kraby_char");
        _game->Wait(0.5f);
        _game->Tap("Play");
        ASSERT_TRUE(Reach("CharacterPowersTutorialScreenView"));
        ASSERT_TRUE(_game->WaitUntil([] { return CanvasQuery::FindButton("Validate").has_value(); }, 10.f));
    }

    void Play() {
        PlayFromHome();
        _game->Wait(1.5f);
    }

    /// The card that tells what ended the run, here a rival's catch beside its face. It stays until hidden.
    void ShowTheDeathNotice() {
        Play();
        Local().SetMovementEnabled(false, &Match());
        const Ref<WorldV3PlayerModel> rival = ServiceController::Get<ProfileController>()->GetBotProfileModel();
        rival->playerName = "Priya";
        const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<GameScreenView>();
        ASSERT_TRUE(screen && screen->DeathNotice());
        screen->DeathNotice()->Show(DeathReason::hit_trail, rival.Get(), Color{0.55f, 0.36f, 0.96f});
        _game->Wait(1.f);
    }

    void Pause() {
        Play();
        Tap("PauseButton");
        _game->Wait(0.5f);
    }

    void EndTheLevel() {
        Play();
        Match().GetLocalPlayer()->DebugFillLevelCompletely();
        ASSERT_TRUE(Reach("LevelEndScreenView", 30.f));
        _game->Wait(2.f);
    }

    /// The XP road, past its first rank up, and its board.
    void OpenTheRoad(bool board) {
        CurrenciesController::AddCurrency(Currency::XP, 4000, Placement::debug);
        _game->Wait(2.f);
        Tap("XpRoad/Face/Card");
        ASSERT_TRUE(Reach("XPRoadScreenView"));
        const auto onTheRoad = [] { return CanvasQuery::FindButton("Leaderboard").has_value(); };
        for (int step = 0; step < MostPopups && !onTheRoad(); ++step) {
            // The rank up waits for a while before a key may take it away.
            _game->Wait(2.f);
            _game->Press(Key::Escape);
            _game->WaitUntil(onTheRoad, 2.f);
        }
        ASSERT_TRUE(onTheRoad());
        _game->Wait(1.f);
        if (board) {
            Tap("Leaderboard");
            _game->Wait(1.5f);
        }
    }

    /// Where a painted country leads.
    void OpenWorld() {
        EndTheLevel();
        const auto isWorld = [] { return CurrentScreenName() == "WorldScreenView"; };
        for (int step = 0; step < MostPopups && !isWorld(); ++step) {
            _game->WaitUntil([&] { return isWorld() || Shows("/Claim") || Shows("/Continue"); }, 20.f);
            if (!isWorld()) {
                _game->Tap(Shows("/Claim") ? "Claim" : "Continue");
                _game->WaitUntil(isWorld, 3.f);
            }
        }
        ASSERT_TRUE(Reach("WorldScreenView"));
        _game->Wait(4.f);
    }

    /// The pad's keyboard, under the profile's name.
    void OpenTheKeyboard() {
        Tap("Row/Profile");
        _game->Wait(1.f);
        _game->Press(PadButton::Down);
        _game->Wait(0.3f);
        _game->Press(PadButton::A);
        ASSERT_TRUE(_game->WaitUntil([] { return Kit::PadKeyboard::Showing(); }, 3.f));
        _game->Wait(0.5f);
    }

    void OpenParty(bool pastItsPromotion) {
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
        OpenScreen("PartyButton", "PartyScreenView");
        if (pastItsPromotion) {
            // Its video lets the player in.
            Tap("Unlock");
            ASSERT_TRUE(_game->WaitUntil([] { return VandorStorage::GetBool(PartyPromoPopupView::RvUnlockedKey); }));
            _game->Wait(1.5f);
        }
    }

    void OpenSeason() {
        ASSERT_TRUE(EnterSeasonThroughItsIntro(*_game));
        ServiceController::Get<ChaptersController>()->OpenSeasonView();
        ASSERT_TRUE(Reach("ChaptersSeasonScreenView"));
        _game->Wait(1.5f);
    }

protected:
    static constexpr int MostPopups = 4;
    /// Over the server's pace for new accounts from one network: one a minute, past the first sixty.
    static constexpr int64_t NewAccountSpacingSeconds = 61;

    ~ReadingDirectionJourney() override { Locale::Override(""); }

    static const SidedScreen& Sided() { return std::get<0>(GetParam()); }

    bool Reach(std::string_view screen, float limitSeconds = 10.f) {
        return _game->WaitUntil([&] { return CurrentScreenName() == screen; }, limitSeconds);
    }

    void CloseWhatOpensBySelf() {
        const auto ui = ServiceController::Get<UIController>();
        for (int closed = 0; ui->CurrentPopup() && closed < MostPopups; ++closed) {
            ui->CloseCurrentPopup();
            _game->Wait(1.f);
        }
    }

    static void ReadFromTheRight(bool fromTheRight) {
        const auto language = fromTheRight ? std::get<1>(GetParam()) : SupportedLanguage::English;
        ServiceController::Get<LanguageManager>()->SetLanguage(language).Forget();
    }

    /// Every node under the screen's canvases whose path ends in `ending`.
    static std::vector<Node*> NodesEndingIn(std::string_view ending) {
        std::vector<Node*> found;
        const std::function<void(Node&)> visit = [&](Node& node) {
            if (!node.ActiveInHierarchy()) {
                return;
            }
            if (CanvasQuery::PathOf(node).ends_with(ending)) {
                found.push_back(&node);
            }
            for (const auto& child : node.Children()) {
                visit(*child);
            }
        };
        for (Canvas* canvas : CanvasSystem::Canvases()) {
            if (canvas->IsRoot()) {
                visit(canvas->Owner());
            }
        }
        return found;
    }

    static std::optional<Rect> OnScreen(const Node& node, const Rect& area) {
        const Canvas* canvas = Canvas::Above(node);
        if (!canvas) {
            return std::nullopt;
        }
        const Vector2 min = canvas->WorldToScreen(node.TransformPoint({area.Min(), 0.f}));
        const Vector2 max = canvas->WorldToScreen(node.TransformPoint({area.Max(), 0.f}));
        return Rect::FromMinMax(glm::min(min, max), glm::max(min, max));
    }

    /// Where a part lies.
    static std::optional<Rect> PartShown(std::string_view ending) {
        const std::vector<Node*> nodes = NodesEndingIn(ending);
        const auto rect = nodes.empty() ? Handle<RectTransform>{} : nodes.front()->Get<RectTransform>();
        return rect ? OnScreen(rect->Owner(), rect->GetRect()) : std::nullopt;
    }

    /// What a graphic draws: where a text's letters lie, which its alignment moves within its rectangle, or the part
    /// of a bar that its fill covers.
    static std::optional<Rect> InkShown(std::string_view ending) {
        const std::vector<Node*> nodes = NodesEndingIn(ending);
        const auto graphic = nodes.empty() ? Handle<Graphic>{} : nodes.front()->Get<Graphic>();
        if (!graphic) {
            return std::nullopt;
        }
        graphic->CurrentMesh();
        return OnScreen(graphic->Owner(), graphic->MeshExtent());
    }

    Places Snapshot() const {
        Places places;
        for (const CanvasSighting& button : CanvasQuery::Buttons()) {
            places.emplace("button " + button.path, button.rect);
        }
        for (const char* text : Sided().texts) {
            if (const std::optional<Rect> shown = InkShown(text)) {
                places.emplace(std::string("text ") + text, *shown);
            }
        }
        std::vector<const char*> parts = Sided().parts;
        parts.insert(parts.end(), Sided().kept.begin(), Sided().kept.end());
        for (const auto& [first, second] : Sided().order) {
            parts.insert(parts.end(), {first, second});
        }
        for (const char* part : parts) {
            if (const std::optional<Rect> shown = PartShown(part)) {
                places.emplace(std::string("part ") + part, *shown);
            }
        }
        return places;
    }

    /// Whether a sign is drawn turned over, its picture's right pointing to the screen's left.
    static std::optional<bool> IsTurnedOver(std::string_view ending) {
        const std::vector<Node*> nodes = NodesEndingIn(ending);
        const Canvas* canvas = nodes.empty() ? nullptr : Canvas::Above(*nodes.front());
        if (!canvas) {
            return std::nullopt;
        }
        const Node& sign = *nodes.front();
        return canvas->WorldToScreen(sign.TransformPoint({1.f, 0.f, 0.f})).x <
               canvas->WorldToScreen(sign.TransformPoint({0.f, 0.f, 0.f})).x;
    }

    static const Rect* Find(const Places& places, std::string_view kind, std::string_view ending) {
        for (const auto& [key, rect] : places) {
            if (key.starts_with(kind) && key.ends_with(ending)) {
                return &rect;
            }
        }
        return nullptr;
    }

    /// Its middle, or one of its ends where its width follows its words, stands where the other's mirror image does.
    static bool IsMirrored(const Rect& fromTheLeft, const Rect& fromTheRight) {
        const float width = static_cast<float>(Screen::Size().x);
        const float slack = width * SlackShare;
        const auto near = [slack](float a, float b) { return std::abs(a - b) <= slack; };
        return near(fromTheRight.Center().x, width - fromTheLeft.Center().x) ||
               near(fromTheRight.x, width - fromTheLeft.XMax()) || near(fromTheRight.XMax(), width - fromTheLeft.x);
    }

    static bool HasSide(const Rect& rect) {
        const float width = static_cast<float>(Screen::Size().x);
        return std::abs(rect.Center().x - width / 2.f) > width * MiddleShare;
    }

    static std::string Describe(const Rect& rect) {
        return fmt::format("[{:.0f}, {:.0f}, {:.0f} x {:.0f}]", rect.x, rect.y, rect.width, rect.height);
    }

    /// Every control that has a side, and every text and part named, stands in the mirror image of its English place,
    /// but for what keeps its side; what reads one before the other does so from the right.
    static void ExpectMirrored(const Places& fromTheLeft, const Places& fromTheRight, std::string_view when) {
        const SidedScreen& screen = Sided();
        SCOPED_TRACE(when);
        int sided = 0;
        for (const char* control : screen.controls) {
            EXPECT_TRUE(Find(fromTheLeft, "button ", control) && Find(fromTheRight, "button ", control))
                << control << " is not on " << screen.name << " in both languages";
        }
        for (const char* kept : screen.kept) {
            const Rect* english = Find(fromTheLeft, "part ", kept);
            const Rect* mirrored = Find(fromTheRight, "part ", kept);
            if (english && mirrored) {
                EXPECT_LT(std::abs(mirrored->x - english->x), 1.f)
                    << kept << " moved from " << Describe(*english) << " to " << Describe(*mirrored);
            }
        }
        for (const auto& [key, english] : fromTheLeft) {
            const auto mirrored = fromTheRight.find(key);
            if (!key.starts_with("button ") || mirrored == fromTheRight.end() || !HasSide(english)) {
                continue;
            }
            const bool isKept =
                std::ranges::any_of(screen.kept, [&](const char* kept) { return key.find(kept) != std::string::npos; });
            if (isKept) {
                EXPECT_LT(std::abs(mirrored->second.x - english.x), 1.f)
                    << key << " moved from " << Describe(english) << " to " << Describe(mirrored->second);
            } else {
                ++sided;
                EXPECT_TRUE(IsMirrored(english, mirrored->second))
                    << key << " stays at " << Describe(mirrored->second) << ", from " << Describe(english);
            }
        }
        for (const char* kind : {"text ", "part "}) {
            for (const char* ending : kind == std::string_view("text ") ? screen.texts : screen.parts) {
                const Rect* english = Find(fromTheLeft, kind, ending);
                const Rect* mirrored = Find(fromTheRight, kind, ending);
                if (!english || !mirrored) {
                    ADD_FAILURE() << kind << ending << " is not on " << screen.name << " in both languages";
                    continue;
                }
                ++sided;
                EXPECT_TRUE(IsMirrored(*english, *mirrored))
                    << kind << ending << " stays at " << Describe(*mirrored) << ", from " << Describe(*english);
            }
        }
        const auto where = [](const Places& places, const char* ending) {
            const Rect* found = Find(places, "part ", ending);
            return found ? found : Find(places, "text ", ending);
        };
        for (const auto& [first, second] : screen.order) {
            const Rect* firstFromTheLeft = where(fromTheLeft, first);
            const Rect* secondFromTheLeft = where(fromTheLeft, second);
            const Rect* firstFromTheRight = where(fromTheRight, first);
            const Rect* secondFromTheRight = where(fromTheRight, second);
            if (!firstFromTheLeft || !secondFromTheLeft || !firstFromTheRight || !secondFromTheRight) {
                ADD_FAILURE() << first << " or " << second << " is not on " << screen.name << " in both languages";
                continue;
            }
            ++sided;
            EXPECT_LT(firstFromTheLeft->Center().x, secondFromTheLeft->Center().x) << first << " before " << second;
            EXPECT_GT(firstFromTheRight->Center().x, secondFromTheRight->Center().x)
                << first << " does not come before " << second << " from the right";
        }
        EXPECT_GT(sided, 0) << "nothing with a side was found on both";
    }

    /// Signs along the reading point the way that it goes, and the others as they are drawn.
    static void ExpectFacing(bool fromTheRight) {
        const SidedScreen& screen = Sided();
        for (const auto& [signs, turns] : {std::pair{&screen.turned, true}, std::pair{&screen.upright, false}}) {
            for (const char* sign : *signs) {
                const std::optional<bool> isTurnedOver = IsTurnedOver(sign);
                if (!isTurnedOver) {
                    ADD_FAILURE() << sign << " is not on " << screen.name;
                    continue;
                }
                EXPECT_EQ(*isTurnedOver, turns && fromTheRight)
                    << sign << (*isTurnedOver ? " is turned over" : " is drawn as its picture") << " reading from the "
                    << (fromTheRight ? "right" : "left");
            }
        }
    }
};

TEST_P(ReadingDirectionJourney, EveryControlThatHasASideTakesTheOther) {
    const SidedScreen& screen = Sided();
    OpenHome();
    _game->Wait(0.5f);
    CloseWhatOpensBySelf();
    screen.open(*this);
    const Places fromTheLeft = Snapshot();
    ExpectFacing(/*fromTheRight=*/false);
    Look(fmt::format("{}-en", screen.name));

    // Chosen while the game runs.
    ReadFromTheRight(true);
    _game->Wait(1.f);
    ASSERT_TRUE(Localization::IsRightToLeft());
    const std::string code = Localization::CurrentLanguageCode();
    ExpectMirrored(fromTheLeft, Snapshot(), "once chosen");
    ExpectFacing(/*fromTheRight=*/true);
    Look(fmt::format("{}-{}-chosen", screen.name, code));

    // And back, with nothing left turned.
    ReadFromTheRight(false);
    _game->Wait(1.f);
    const Places again = Snapshot();
    for (const auto& [key, english] : fromTheLeft) {
        const auto back = again.find(key);
        if (key.starts_with("button ") && back != again.end()) {
            EXPECT_LT(std::abs(back->second.Center().x - english.Center().x), Screen::Size().x * SlackShare)
                << key << " did not come back from " << code << ": " << Describe(back->second) << ", was "
                << Describe(english);
        }
    }

    // A game that starts in the language builds every screen mirrored from the first.
    _server.Advance(NewAccountSpacingSeconds);
    Locale::Override(code + ".UTF-8");
    OpenHome();
    _game->Wait(0.5f);
    CloseWhatOpensBySelf();
    ASSERT_TRUE(Localization::IsRightToLeft());
    screen.open(*this);
    ExpectMirrored(fromTheLeft, Snapshot(), "from the start");
    ExpectFacing(/*fromTheRight=*/true);
    Look(fmt::format("{}-{}", screen.name, code));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ReadingDirectionJourney,
    testing::Combine(
        testing::Values(
            SidedScreen{.name = "home",
                        .open = [](ReadingDirectionJourney&) {},
                        .controls = {"Bar/Shop", "Bar/World", "Row/Settings", "Row/Profile", "Wallet/CO/Plus",
                                     "PartyButton", "WorldSwitch", "SeasonSwitch"},
                        .texts = {"CountryProgress/Body/Bar/Label", "Wallet/CO/Pill/Label"},
                        .parts = {"CountryProgress/Body/Bar/Flag"},
                        .kept = {"Country/Group/Island"}},
            SidedScreen{.name = "settings",
                        .open = [](ReadingDirectionJourney& journey) { journey.Open("Settings"); },
                        .controls = {"Settings/Content/Panel/Close", "Row/Sound", "Row[1]/Music"},
                        .texts = {"Column/Row/Text"},
                        .parts = {"Sound/Track/Knob", "Music/Track/Knob"}},
            SidedScreen{.name = "keyboard",
                        .open = [](ReadingDirectionJourney& journey) { journey.OpenTheKeyboard(); },
                        .controls = {"Row[1]/q", "Row[2]/Erase", "Row[4]/Done", "Profile/Content/Panel/Close"},
                        .kept = {"PadKeyboard/Panel/", "Row[1]/q"}},
            SidedScreen{.name = "shop", .open = [](ReadingDirectionJourney& journey) { journey.Open("Bar/Shop"); }},
            SidedScreen{.name = "heroes",
                        .open =
                            [](ReadingDirectionJourney& journey) {
                                journey.OpenScreen("Bar/Characters", "CharacterSelectionScreenView");
                            }},
            SidedScreen{
                .name = "hero",
                .open =
                    [](ReadingDirectionJourney& journey) {
                        journey.OpenScreen("Island/Character/Character", "CharacterInfosScreenView");
                    },
                .controls = {"Back"},
                .turned = {"Back/Content/Icon"}},
            SidedScreen{.name = "missions",
                        .open = [](ReadingDirectionJourney& journey) { journey.Open("Bar/Missions"); },
                        .controls = {"DailyTab", "LifetimeTab"},
                        .parts = {"Tabs/Highlight"}},
            SidedScreen{.name = "world",
                        .open = [](ReadingDirectionJourney& journey) { journey.OpenWorld(); },
                        .controls = {"ZoomIn", "Row/Previous", "Row/Next"},
                        .turned = {"Row/Previous/Content/Icon", "Row/Next/Content/Icon"}},
            SidedScreen{.name = "season",
                        .variant = "chapters",
                        .open = [](ReadingDirectionJourney& journey) { journey.OpenSeason(); },
                        .controls = {"Bar/Chapters", "Buttons/Explanation"}},
            SidedScreen{.name = "party",
                        .open = [](ReadingDirectionJourney& journey) { journey.OpenParty(/*pastItsPromotion=*/false); },
                        .controls = {"Popup/Panel/Close"}},
            SidedScreen{.name = "lobby",
                        .open = [](ReadingDirectionJourney& journey) { journey.OpenParty(/*pastItsPromotion=*/true); }},
            SidedScreen{.name = "match",
                        .open = [](ReadingDirectionJourney& journey) { journey.Play(); },
                        .texts = {"Leaderboard/Row/Content/Rank", "Leaderboard/Row/Content/Percent",
                                  "Leaderboard/Row/Content/Name", "MilestoneBar/Bar/Percent"},
                        .parts = {"MilestoneBar/Bar/Groove/Window/Scale/Fill"},
                        .kept = {"PauseButton", "Minimap/Map"},
                        .order = {{"Leaderboard/Row/Content/Rank", "Leaderboard/Row/Content/Name"},
                                  {"Leaderboard/Row/Content/Name", "Leaderboard/Row/Content/Percent"}}},
            SidedScreen{.name = "death",
                        .open = [](ReadingDirectionJourney& journey) { journey.ShowTheDeathNotice(); },
                        .texts = {"DeathNotice/Place/Card/Cause"},
                        .parts = {"DeathNotice/Place/Card/Killer"},
                        .kept = {"PauseButton", "Minimap/Map"},
                        .order = {{"DeathNotice/Place/Card/Killer", "DeathNotice/Place/Card/Cause"}}},
            SidedScreen{.name = "xproad",
                        .open = [](ReadingDirectionJourney& journey) { journey.OpenTheRoad(/*board=*/false); },
                        .controls = {"Page/Back", "Page/Leaderboard"},
                        .turned = {"Page/Back/Content/Icon"}},
            SidedScreen{.name = "xpboard",
                        .open = [](ReadingDirectionJourney& journey) { journey.OpenTheRoad(/*board=*/true); },
                        .controls = {"XPLeaderboard/Panel/Close"}},
            SidedScreen{.name = "powers",
                        .open = [](ReadingDirectionJourney& journey) { journey.OpenPowers(); },
                        .texts = {"Gauge/Box/Fill"},
                        .order = {{"Gauge/Disc", "Gauge/Box"}}},
            SidedScreen{.name = "pause",
                        .open = [](ReadingDirectionJourney& journey) { journey.Pause(); },
                        .order = {{"Resume/Content/Icon", "Resume/Content/Label"},
                                  {"Leave/Content/Icon", "Leave/Content/Label"}},
                        .turned = {"Leave/Content/Icon"},
                        .upright = {"Resume/Content/Icon"}},
            SidedScreen{.name = "levelend",
                        .open = [](ReadingDirectionJourney& journey) { journey.EndTheLevel(); },
                        .parts = {"Row/Painted", "Row/Best"},
                        .kept = {"Country/Group/Island", "Front/Gain"},
                        .order = {{"Row/Painted", "Row/Kills"}, {"Row/Kills", "Row/Best"}}}),
        testing::Values(SupportedLanguage::Arabic, SupportedLanguage::Hebrew, SupportedLanguage::Farsi,
                        SupportedLanguage::Urdu)),
    [](const testing::TestParamInfo<std::tuple<SidedScreen, SupportedLanguage>>& info) {
        return fmt::format("{}_{}", std::get<0>(info.param).name, Enum::Name(std::get<1>(info.param)));
    });

} // namespace
} // namespace Corvel
