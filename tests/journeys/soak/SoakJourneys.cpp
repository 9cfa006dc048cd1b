#include "characters/CharactersManager.h"
#include "characters/model/CharacterModel.h"
#include "characters/model/CharactersDataModel.h"
#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/audio/Sounds.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "features/cohorts/FeatureCohorts.h"
#include "journeys/soak/Footprints.h"
#include "journeys/soak/MetaVisits.h"
#include "journeys/soak/SoakedGame.h"
#include "meta/missions/XPRoadController.h"
#include "meta/world/CountryShapesController.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldLeagueController.h"
#include "meta/world/WorldSimulationController.h"
#include "powers/core/CharacterPowersConfig.h"
#include "sdk/ads/BreaktimeTimerController.h"
#include "sdk/ads/BreaktimeWithTimerConfig.h"
#include "server/support/TestServer.h"
#include "social/session/NakamaService.h"
#include "ui/framework/UIConfiguration.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Corvel {
namespace {

/// One sitting of one seed. tools/soak runs many, and longer ones.
class Soak : public testing::Test {
protected:
    void SetUp() override {
        // Each overlay comes up with both collision paths, and the shipped configuration does first.
        const std::vector<std::filesystem::path> variants = Variants();
        const std::size_t variant = static_cast<std::size_t>(_seed / 2) % (variants.size() + 1);
        DriveOptions options = Options();
        if (variant > 0) {
            options.overlays.push_back(variants[variant - 1]);
        }
        const bool isCustom = _seed % 2 == 1;
        _variant = variant > 0 ? variants[variant - 1].stem().string() : "as shipped";
        _setting = fmt::format("seed {}, {}, {} collision", _seed, _variant, isCustom ? "custom" : "engine");
        _setting +=
            fmt::format(", {}, {}x{}", options.date.ToString("yyyy-MM-dd HH:mm UTC"), options.size.x, options.size.y);
        Json overlay = Overlay();
        overlay.Set("Corvel.CollisionSystem.CustomCollisionConfig", Json::MakeObject({{"IsEnabled", isCustom}}));
        if (IsAboutLongLives()) {
            // Mud and glue wait for a rival to walk into a bot's zone: there the bots still draw their big loops.
            overlay.Merge(_variant == "all-powers" ? BotsKeptAway(Json::MakeArray({"Passive", "Passive_Big_Loops"}))
                                                   : BotsKeptAway(Json::MakeArray({"Passive"})));
        }
        _game.emplace(options, overlay);
        _game->SetGoesWhereThePowersAct(_variant == "all-powers");
        // The first match's bots come into the arena as the game loads.
        DealUncarriedPowers(0);
        ASSERT_TRUE(_game->Load());
        _setting += fmt::format(", cohort {}", FeatureCohorts::Current());
        WarmTheArt();
        WarmTheSounds();
        WarmTheCachedViews();
        // A cohort's second sitting is a veteran's, so that what opens after many games is met in every cohort.
        const bool isCohortVeteran = std::getenv("CORVEL_SOAK_COHORT") && _seed == 1;
        // The road's prizes are paid at a rank-up, and a veteran stands a match short of the next.
        const bool isVeteranForTheRoad = _variant == "xp-road-prizes";
        if (constexpr int VeteransAreOneIn = 7;
            _seed % VeteransAreOneIn == VeteransAreOneIn - 1 || isCohortVeteran || isVeteranForTheRoad) {
            OwnEveryOtherCountry();
            MetaVisits(*_game).MakeVeteran();
            ASSERT_TRUE(_game->GoHome()) << _game->Whereabouts();
            MetaVisits(*_game).FinishAMissionOfTheDay();
            MetaVisits(*_game).VisitTheMissions();
            ASSERT_TRUE(_game->GoHome()) << _game->Whereabouts();
        }
    }

    /// The sitting's seed, and the day and the window that CORVEL_SOAK_DATE ("2027-03-28T01:30:00", in UTC) and
    /// CORVEL_SOAK_SIZE ("1920x1080") give it in place of the driver's own.
    static DriveOptions Options() {
        std::vector<std::string> arguments{"--seed", std::to_string(SoakSetting("CORVEL_SOAK_SEED", 0))};
        for (const auto& [variable, option] :
             {std::pair{"CORVEL_SOAK_DATE", "--date"}, {"CORVEL_SOAK_SIZE", "--size"}}) {
            if (const char* value = std::getenv(variable)) {
                arguments.insert(arguments.end(), {option, value});
            }
        }
        return DriveOptions::Parse(arguments);
    }

    /// The overlays that the seeds take in turn after the shipped configuration.
    virtual std::vector<std::filesystem::path> Variants() const {
        return Files::List(Paths::Asset("config/variants"), ".json");
    }
    /// Laid over every sitting.
    virtual Json Overlay() const { return Json::MakeObject(); }

    /// Each picture of the art is made when first shown, and kept: a sitting that visits new countries and meets new
    /// bots would otherwise count that as growth.
    static void WarmTheArt() {
        for (const std::string_view name : Art::Names()) {
            Art::Get(name);
        }
    }

    /// The same for each sound effect, made when first played and kept.
    static void WarmTheSounds() {
        for (const std::string_view name : Sounds::Names()) {
            Sounds::Preload(name);
        }
    }

    /// A cached view is built when its feature first opens it, or when the prewarm finds it newly available, and is
    /// kept: the missions and the character shop would otherwise count as growth on the day that they unlock.
    void WarmTheCachedViews() {
        const auto ui = ServiceController::Get<UIController>();
        std::vector<Task<>> loads;
        for (const UIViewType kind : {UIViewType::Screen, UIViewType::Popup}) {
            for (const UIViewDefinition& view : ui->GetViewDefinitions(kind)) {
                if (view.Config->IsCached && !ui->CachedScreen(view.Type) && !ui->CachedPopup(view.Type)) {
                    loads.push_back(ui->PrewarmAsync(view.Type, {}));
                }
            }
        }
        ASSERT_TRUE(_game->Game().WaitUntil([&] { return std::ranges::all_of(loads, &Task<>::IsCompleted); }));
    }

    /// The next conquest then completes the world, and opens the league. Each of them was a conquest, which opens the
    /// season too.
    static void OwnEveryOtherCountry() {
        const auto world = ServiceController::Get<WorldController>();
        int conquered = 0;
        for (const auto& country : world->PickableCountries()) {
            if (country != world->CurrentPlayerFillingCountry()) {
                conquered += ServiceController::Get<WorldSimulationController>()->Take(*country) ? 1 : 0;
            }
        }
        WorldDataModel::Instance().SetTotalCountriesConqueredCount(
            WorldDataModel::Instance().TotalCountriesConqueredCount() + conquered);
    }

    void Conclude(std::string_view played) {
        fmt::print("soaked: {}; {:.0f} s; {}; {}\n", played, Time::Now(), _setting, _footprints.Summary());
        fmt::print("reached: {}\n", _game->Reached());
        EXPECT_EQ(_footprints.Growth(), "");
        _game->Game().Quit();
        EXPECT_EQ(_game->Errors(), "");
        EXPECT_EQ(_footprints.Leftovers(), "");
    }

    /// The map only offers a choice after a conquest, and most players would take the nearest country.
    void TravelAnywhere() {
        const auto world = ServiceController::Get<WorldController>();
        const CountryList countries = world->PickableCountries();
        if (countries.empty()) {
            return;
        }
        const auto& country = countries[_game->Dice().Range(0, static_cast<int>(countries.size()))];
        world->DataModel().SetCurrentCountryCode(country->code);
        world->SetCurrentPlayerFillingProgressInt(0);
        ServiceController::Get<CountryShapesController>()->RebuildCountryShape();
        _game->Game().Wait(0.5f);
    }

    /// Between matches a player now and then looks at what home offers: an event that is on, or a tab of the bar.
    void LookAround() {
        std::vector<std::string> offers;
        for (const CanvasSighting& button : CanvasQuery::Buttons()) {
            if (button.path.find("/Events/Buttons/") != std::string::npos ||
                button.path.find("/NavBar/Mover/Bar/") != std::string::npos) {
                offers.push_back(button.path);
            }
        }
        if (offers.empty()) {
            return;
        }
        _game->Game().Tap(offers[_game->Dice().Range(0, static_cast<int>(offers.size()))]);
        _game->Game().Wait(2.f);
    }

    static constexpr int UncarriedKinds = static_cast<int>(PowerType::Inferno);
    static constexpr int UncarriedEachMatch = 4;

    /// Where the powers that no hero carries are configured, the heroes' powers are out from the first match, and the
    /// bots, or in every other match the player, carry four of the 43 kinds in each match: from the first kind up with
    /// one collision path, from the last down with the other, so that a pair of sittings deals them all.
    void DealUncarriedPowers(int match) const {
        if (!CharactersManager::Config().UncarriedPowers) {
            return;
        }
        CharactersDataModel::MarkPowersDiscovered();
        const int first =
            _seed % 2 == 0 ? match * UncarriedEachMatch : UncarriedKinds - (match + 1) * UncarriedEachMatch;
        for (int slot = 0; slot < UncarriedEachMatch; ++slot) {
            const int kind = ((first + slot) % UncarriedKinds + UncarriedKinds) % UncarriedKinds + 1;
            CharactersManager::DebugPowers()[slot] = static_cast<PowerType>(kind);
        }
        // Mud and glue act on the rivals inside their owner's zone. A rival seldom comes into the player's one zone
        // while they act, and his loops often cross one of the bots' many: where one of them is dealt, the bots carry
        // them.
        const auto& dealt = CharactersManager::DebugPowers();
        const bool actsOnRivalsInside = std::ranges::any_of(dealt, [](PowerType kind) {
            return kind == PowerType::MuddyTerrain || kind == PowerType::TerritoryViscosity;
        });
        // The radars and the wider view show the player alone what lies about: dealt to the bots, they do nothing.
        const bool showsThePlayerAlone = std::ranges::any_of(dealt, [](PowerType kind) {
            return kind == PowerType::MiniMapRadar || kind == PowerType::TowerRadar || kind == PowerType::BetterVision;
        });
        CharactersManager::DebugPowersForBots() = actsOnRivalsInside || (match % 2 == 0 && !showsThePlayerAlone);
    }

    /// A sitting that deals the powers that no hero carries plays as many matches as its pair needs to deal each kind
    /// once, however short the others are.
    static int MatchesThatDealEveryPower() {
        constexpr int PairEachMatch = 2 * UncarriedEachMatch;
        return CharactersManager::Config().UncarriedPowers ? (UncarriedKinds + PairEachMatch - 1) / PairEachMatch : 0;
    }

    /// The first countries' bots hunt, and a player of no skill seldom lives long among them. Where the subject is
    /// what comes late in a life (the break's offer after minutes of one, the mud and glue that act once a rival walks
    /// into a bot's zone), the bots keep to themselves.
    bool IsAboutLongLives() const { return _variant == "breaktime-offer" || _variant == "all-powers"; }

    /// The shipped mappings of bot profiles, each phase of each of them given those passive profiles: the bots hunt no
    /// one, at every level and skill.
    static Json BotsKeptAway(const Json& profiles) {
        const Json shipped = Json::Parse(Files::Read(Paths::Asset("config/bots/profiles.json")));
        Json mappings = Json::MakeArray();
        for (const Json& mapping : shipped["PhasesMappings"].Items()) {
            Json phases = Json::MakeArray();
            for (Json phase : mapping["Phases"].Items()) {
                phase.Set("Profiles", profiles);
                phases.Add(std::move(phase));
            }
            Json passive = mapping;
            passive.Set("Phases", std::move(phases));
            mappings.Add(std::move(passive));
        }
        Json record = Json::MakeObject();
        record.Set("MappingJson", Json::MakeObject({{"target", mappings}}));
        Json overlay = Json::MakeObject();
        overlay.Set("Corvel.Bots.BotProfiles.BotProfileConfig", record);
        return overlay;
    }

    bool IsAboutThePowers() const { return _variant == "all-powers" || _variant.starts_with("powers-"); }

    /// The powers' own overlays change how the player's powers charge, fire and show: he plays them on a hero of his
    /// choice, whenever the powers of the match are his.
    void PickAHeroWithPowers() {
        if (!IsAboutThePowers() ||
            (CharactersManager::IsDebugPowersEnabled() && CharactersManager::DebugPowersForBots())) {
            return;
        }
        CharactersDataModel::MarkPowersDiscovered();
        const auto characters = ServiceController::Get<CharactersManager>();
        CharacterList heroes = characters->GetAllCharacters();
        std::erase_if(heroes, [](const Handle<CharacterModel>& hero) { return hero->IsLegacy(); });
        if (heroes.empty()) {
            return;
        }
        characters->SelectCharacter(heroes[_game->Dice().Range(0, static_cast<int>(heroes.size()))]->Id());
        // He looks at what the powers of the hero that he picked do, from the hero on the home screen.
        constexpr std::string_view HeroAtHome = "Island/Character/Character";
        _game->Game().Wait(0.5f);
        if (CanvasQuery::FindButton(HeroAtHome)) {
            _game->Game().Tap(HeroAtHome);
            _game->Game().Wait(2.f);
            EXPECT_TRUE(_game->GoHome()) << _game->Whereabouts();
        }
    }

    /// Where the break is on, a life that lasts its time ends in a pause and an offer: one match a sitting lasts that
    /// long.
    static float LongEnoughForABreak(float longestSeconds) {
        constexpr float ToTakeIt = 20.f;
        const bool comes = BreaktimeTimerController::IsEnabled() && !BreaktimeTimerController::IsHeldBackByGrace();
        return comes ? BreaktimeTimerController::ChooseDuration() + ToTakeIt : longestSeconds;
    }

    /// Matches in random countries, and between them a look round home and now and then a visit.
    void PlayMatchesAroundTheWorld() {
        const int matches = std::max(SoakSetting("CORVEL_SOAK_MATCHES", 4), MatchesThatDealEveryPower());
        const auto longestSeconds = static_cast<float>(SoakSetting("CORVEL_SOAK_MATCH_SECONDS", 6));
        for (int match = 0; match < matches; ++match) {
            PickAHeroWithPowers();
            ASSERT_TRUE(_game->StartMatch()) << _game->Whereabouts();
            // The bots wait a while before they fire: in the powers' own overlays every match lasts its longest.
            // One match lasts long enough for a break, or two where the break is the subject: a life seldom lasts so
            // long. A careful painter lives long enough for his break, or to try out the powers as they come.
            const bool isLong = match == 1 || (match == 3 && _variant == "breaktime-offer");
            _game->Paint(isLong               ? LongEnoughForABreak(longestSeconds)
                         : IsAboutThePowers() ? longestSeconds
                                              : _game->Dice().Range(longestSeconds / 2.f, longestSeconds),
                         /*isCareful=*/(isLong && _variant == "breaktime-offer") || _variant == "all-powers");
            if (match % 2 == 0) {
                _game->Win();
                // The bonus round, when the win earns one.
                _game->Paint(longestSeconds);
            }
            // The next match's bots come into the arena behind the level's end and the home screen.
            DealUncarriedPowers(match + 1);
            ASSERT_TRUE(_game->GoHome()) << _game->Whereabouts();
            AfterAMatch();
            _footprints.Take();
            TravelAnywhere();
            LookAround();
            ASSERT_TRUE(_game->GoHome()) << _game->Whereabouts();
            VisitWhatHomeCallsTo();
            MetaVisits(*_game).VisitSomewhere();
            ASSERT_TRUE(_game->GoHome()) << _game->Whereabouts();
        }
        Conclude(fmt::format("{} matches", matches));
    }

    /// What home calls the player to, he goes to see: a rank that is due, on the road of ranks, and the league's board
    /// once, as the painted world opens it.
    void VisitWhatHomeCallsTo() {
        if (const auto road = ServiceController::TryGet<XPRoadController>(); road && road->IsPendingCompletedSteps()) {
            MetaVisits(*_game).VisitTheRoadOfRanks();
            ASSERT_TRUE(_game->GoHome()) << _game->Whereabouts();
        }
        if (!_hasSeenTheLeague && WorldLeagueController::UserEnrolled()) {
            _hasSeenTheLeague = true;
            MetaVisits(*_game).VisitTheLeague();
            ASSERT_TRUE(_game->GoHome()) << _game->Whereabouts();
        }
    }

    /// Called as each match is over and the player is home again.
    virtual void AfterAMatch() {}

    const int _seed = SoakSetting("CORVEL_SOAK_SEED", 0);
    std::string _variant;
    std::string _setting;
    Footprints _footprints;
    std::optional<SoakedGame> _game;
    bool _hasSeenTheLeague = false;
};

TEST_F(Soak, MatchesAroundTheWorld) {
    PlayMatchesAroundTheWorld();
}

/// The installed game's own configuration: an account on a server of its own on loopback, which its desktop entry
/// starts beside it, and the features online that it opens.
class SoakOnItsOwnServer : public Soak {
protected:
    SoakOnItsOwnServer() : _server(Server::TestServer::EngineTime) {
        _server.SetNow(Options().date.ToUnixSeconds());
        setenv("CORVEL_BACKEND_HOST", _server.Url().c_str(), /*replace=*/1);
        setenv("CORVEL_BACKEND_KEY", _server.Key().c_str(), /*replace=*/1);
        setenv("CORVEL_BACKEND_PIN", _server.Fingerprint().c_str(), /*replace=*/1);
    }

    ~SoakOnItsOwnServer() override {
        // The game goes first, or its last calls would find no server.
        _game.reset();
        _server.Stop();
        unsetenv("CORVEL_BACKEND_HOST");
        unsetenv("CORVEL_BACKEND_KEY");
        unsetenv("CORVEL_BACKEND_PIN");
    }

    /// The server's clock keeps up with the game's, as both keep the machine's.
    void AfterAMatch() override {
        _server.SetNow(Options().date.ToUnixSeconds() + static_cast<std::int64_t>(Time::Now()));
        EXPECT_TRUE(ServiceController::Get<NakamaService>()->IsUserAuthenticated()) << "not signed in to its server";
    }

    Server::TestServer _server;
};

TEST_F(SoakOnItsOwnServer, MatchesAroundTheWorld) {
    PlayMatchesAroundTheWorld();
}

TEST_F(Soak, RandomTapsDragsKeysAndSuspensions) {
    constexpr int ActionsInARound = 50;
    const int rounds = SoakSetting("CORVEL_SOAK_ROUNDS", 2);
    for (int round = 0; round < rounds; ++round) {
        for (int action = 0; action < ActionsInARound; ++action) {
            _game->Fidget();
        }
        ASSERT_TRUE(_game->GoHome()) << _game->Whereabouts();
        _footprints.Take();
    }
    Conclude(fmt::format("{} actions", rounds * ActionsInARound));
}

/// Party matches of both modes and the team battle event, between offline matches that are won, in the season too, and
/// team battles whose killed players wait at their graves.
class SoakOfEveryMode : public Soak {
protected:
    std::vector<std::filesystem::path> Variants() const override {
        return {Paths::Asset("config/variants/party-modes.json"),
                Paths::Asset("config/variants/party-team-battle.json"),
                Paths::Asset("config/variants/team-revive.json"), Paths::Asset("config/variants/chapters.json")};
    }
    Json Overlay() const override {
        return Json::Parse(
            R"({"TeamBattleConfig": {"IsEnabled": true, "FirstTimeAppearance": 0, "Crons": ["0 0 * * 1"]}})");
    }

    /// Mostly to the end, and now and then left early through whatever leads out.
    float PlayingTime() {
        constexpr float ToTheEnd = 600.f;
        return _game->Dice().Value() < 0.7f ? ToTheEnd : _game->Dice().Range(2.f, 40.f);
    }
};

TEST_F(SoakOfEveryMode, PartiesTeamBattlesAndMatches) {
    const int matches = SoakSetting("CORVEL_SOAK_MATCHES", 3);
    int parties = 0;
    int battles = 0;
    for (int match = 0; match < matches; ++match) {
        ASSERT_TRUE(_game->GoHome()) << _game->Whereabouts();
        MetaVisits(*_game).VisitSomewhere();
        ASSERT_TRUE(_game->GoHome()) << _game->Whereabouts();
        // The season's home offers neither a party nor the event.
        const auto offers = [](std::string_view button) { return CanvasQuery::FindButton(button).has_value(); };
        const int road = match % 3 == 1 && offers("PartyButton")                        ? 1
                         : match % 3 == 2 && offers("Events/Buttons/Column/TeamBattle") ? 2
                                                                                        : 0;
        switch (road) {
        case 0:
            // Won soon, before the crowd of a season match cuts the trail, and the bonus round after it.
            ASSERT_TRUE(_game->StartMatch()) << _game->Whereabouts();
            _game->Paint(_game->Dice().Range(1.f, 6.f));
            _game->Win();
            _game->Paint(PlayingTime());
            break;
        case 1:
            // Where killed teammates leave graves, the party plays the team battle that they lie in.
            if (_variant == "team-revive") {
                ASSERT_TRUE(_game->StartPartyMatch("TeamBattle")) << _game->Whereabouts();
                ++parties;
                MetaVisits(*_game).PlayTakingRevives(PlayingTime());
                break;
            }
            ASSERT_TRUE(_game->StartPartyMatch()) << _game->Whereabouts();
            ++parties;
            _game->PlayAnyMatch(PlayingTime());
            break;
        default:
            ASSERT_TRUE(_game->StartTeamBattle()) << _game->Whereabouts();
            ++battles;
            MetaVisits(*_game).PlayTakingRevives(PlayingTime());
            break;
        }
        ASSERT_TRUE(_game->GoHome()) << _game->Whereabouts();
        _footprints.Take();
    }
    Conclude(fmt::format("{} matches, {} of them in a party and {} in the team battle", matches, parties, battles));
}

} // namespace
} // namespace Corvel
