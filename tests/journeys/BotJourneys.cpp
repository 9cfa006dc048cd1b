#include "characters/model/ICharacterModel.h"
#include "core/debugger/VandorDebugger.h"
#include "core/signals/EventBus.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/data/Enum.h"
#include "engine/input/Key.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "flow/GameReloader.h"
#include "gameplay/arena/pump/PumpTowerPool.h"
#include "gameplay/bots/adaptive/AdaptiveBotsController.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/bots/brains/StateBasedAIController.h"
#include "gameplay/bots/brains/tree/BehaviorTreeAIController.h"
#include "gameplay/bots/brains/tree/MoveTasks.h"
#include "gameplay/bots/controllers/BotsProvider.h"
#include "gameplay/bots/controllers/DebugBotsController.h"
#include "gameplay/bots/controllers/DefaultBotsController.h"
#include "gameplay/bots/debug/BotStatsTracker.h"
#include "gameplay/bots/early/EarlyProgressInterpolationSession.h"
#include "gameplay/bots/profiles/BotProfileProvider.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/bots/tuning/DifficultyTuningTrackingHelper.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/debug/PlayerDebugger.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "journeys/MatchJourney.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/world/WorldDataModel.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIPopupView.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <iostream>
#include <map>
#include <set>

namespace Corvel {
namespace {

using Tuning = DifficultyTuningSystemController;

/// What each kind of brain did over a match, sampled every frame: how much of its life it spent at the arena's edge,
/// how long it stayed on one spot or out of its zone, and the loops, land and kills that it made.
class BrainScorecard {
public:
    struct Brain {
        float Alive = 0.f;
        float AtWall = 0.f;
        /// Within a circle no wider than a bot's turn: at a wall, or going round and round.
        float LongestDwell = 0.f;
        float LongestOuting = 0.f;
        float LargestShare = 0.f;
        int Loops = 0;
        int Kills = 0;
        int Bots = 0;
        /// By the reason of each death.
        std::map<std::string, int> Deaths;
    };

    /// Once a frame, with the bots alive in it.
    void Sample(std::span<const Handle<Player>> bots) {
        ++_frame;
        for (const Handle<Player>& bot : bots) {
            Sample(bot);
        }
        for (auto& [id, life] : _bots) {
            if (life.SeenInFrame != _frame && !std::exchange(life.IsGone, true)) {
                ++_brains[life.Brain].Deaths[life.Bot ? std::string(Enum::Name(life.Bot->GetDeathReason())) : "gone"];
            }
        }
    }

    const std::map<std::string, Brain>& Brains() const { return _brains; }

    std::string Report() const {
        std::string text;
        for (const auto& [name, brain] : _brains) {
            std::string deaths;
            for (const auto& [reason, count] : brain.Deaths) {
                deaths += fmt::format(" {} {}", reason, count);
            }
            text += fmt::format("{:<14} bots {:>3}  alive {:>6.0f} s  at wall {:>4.1f} %  longest dwell {:>4.1f} s  "
                                "loops {:>4}  kills {:>3}  deaths:{}\n",
                                name, brain.Bots, brain.Alive, 100.f * brain.AtWall / std::max(brain.Alive, 1.f),
                                brain.LongestDwell, brain.Loops, brain.Kills, deaths);
        }
        return text;
    }

private:
    struct Life {
        std::string Brain;
        Handle<Player> Bot;
        Vector2 Anchor;
        float AnchorTime = 0.f;
        int Kills = 0;
        float Outing = 0.f;
        bool IsOut = false;
        int SeenInFrame = 0;
        bool IsGone = false;
    };

    void Sample(const Handle<Player>& handle) {
        constexpr float WallDistance = 1.5f;
        const Player& bot = *handle;
        constexpr float DwellRadius = 5.f;
        const auto found = _bots.find(bot.ID());
        Life& life = found != _bots.end() ? found->second : Begin(handle);
        Brain& brain = _brains[life.Brain];
        brain.Alive += Driver::FrameSeconds;
        brain.AtWall +=
            Arena().IsPointNearPlaygroundBorder(bot.Position2D(), WallDistance) ? Driver::FrameSeconds : 0.f;
        if (Distance(life.Anchor, bot.Position2D()) > DwellRadius || bot.IsPumping()) {
            life.Anchor = bot.Position2D();
            life.AnchorTime = Time::Now();
        }
        brain.LongestDwell = std::max(brain.LongestDwell, Time::Now() - life.AnchorTime);
        brain.Loops += std::exchange(life.IsOut, !bot.IsInOwnZone()) && bot.IsInOwnZone();
        life.Outing = life.IsOut ? life.Outing + Driver::FrameSeconds : 0.f;
        brain.LongestOuting = std::max(brain.LongestOuting, life.Outing);
        brain.LargestShare = std::max(brain.LargestShare, bot.ZonePercent());
        brain.Kills += std::max(0, bot.KillCount() - std::exchange(life.Kills, bot.KillCount()));
        life.SeenInFrame = _frame;
    }

    static std::string BrainOf(const Player& bot) {
        const Handle<GameplayAIController>& host = bot.GetGameplayAIController();
        const IAIController* brain = host ? host->ActiveAIController().Get() : nullptr;
        if (dynamic_cast<const BehaviorTreeAIController*>(brain)) {
            return "tree";
        }
        if (dynamic_cast<const StateBasedAIController*>(brain)) {
            return "state machine";
        }
        return dynamic_cast<const AIController*>(brain) ? "default" : "other";
    }

    Life& Begin(const Handle<Player>& bot) {
        Life& life = _bots[bot->ID()];
        life = {.Brain = BrainOf(*bot),
                .Bot = bot,
                .Anchor = bot->Position2D(),
                .AnchorTime = Time::Now(),
                .Kills = bot->KillCount(),
                .IsOut = !bot->IsInOwnZone()};
        ++_brains[life.Brain].Bots;
        return life;
    }

    static PlaygroundView& Arena() { return *ServiceController::Get<PlaygroundView>(); }

    std::map<int, Life> _bots;
    std::map<std::string, Brain> _brains;
    int _frame = 0;
};

class BotJourney : public MatchJourney {
protected:
    /// The first level's mapping becomes these phases.
    void ConfigureMapping(std::string_view type, std::string_view phases) {
        Configure(fmt::format(R"({{"Corvel.Bots.BotProfiles.BotProfileConfig": {{"MappingJson":
            {{"target": [{{"Id": "progressive_long", "Type": "{}", "Phases": [{}]}}]}}}}}})",
                              type, phases));
    }

    static std::string Phase(int from, int to, std::string_view profile) {
        return fmt::format(R"({{"PhaseThreshold": {{"x": {}, "y": {}}}, "Profiles": ["{}"]}})", from, to, profile);
    }

    static void HoldLocalPlayer() { Local().SetMovementEnabled(false, &Match()); }

    /// Until the home screen's bots are there.
    void BootAndSettle() {
        Boot(1);
        _game->Wait(2.f);
    }

    void PlayFromHome() {
        Match().Play();
        ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }));
        HoldLocalPlayer();
    }

    Handle<Player> SpawnThinkingBot(Vector2 position) {
        Roster().AutoSpawnBot({.IsBot = true, .ForceSpawnPosition = position}, /*seed=*/1, {}).Forget();
        _game->WaitUntil([] { return Roster().AnyRemainingOpponents(); });
        return Roster().LivingBots().at(0);
    }

    static AbstractBotsController& Bots() { return *ServiceController::Get<AbstractBotsController>(); }
};

struct BrainCase {
    const char* Profile;
    bool UsesCustomCollision;
};

class BrainJourney : public BotJourney, public testing::WithParamInterface<BrainCase> {
protected:
    BrainJourney() {
        ConfigureMapping("ProgresseBasedPhase", Phase(0, 1000, GetParam().Profile));
        Configure(fmt::format(R"({{"Corvel.CollisionSystem.CustomCollisionConfig": {{"IsEnabled": {}}}}})",
                              GetParam().UsesCustomCollision));
    }
};

class HunterJourney : public BrainJourney {};

std::string ProfileName(const testing::TestParamInfo<BrainCase>& info) {
    return info.param.Profile;
}

TEST_P(BrainJourney, BotsExpandComeHomeAndNeverGetStuck) {
    StartMatch();
    HoldLocalPlayer();
    BrainScorecard card;

    constexpr float WatchSeconds = 60.f;
    _game->WaitUntil(
        [&] {
            card.Sample(Roster().LivingBots());
            return !Match().IsInGame() || Match().IsPaused();
        },
        WatchSeconds);

    ASSERT_EQ(card.Brains().size(), 1u);
    const BrainScorecard::Brain& watch = card.Brains().begin()->second;
    EXPECT_GE(watch.Loops, 8);
    EXPECT_GT(watch.LargestShare, 5.f);
    EXPECT_LT(watch.LongestOuting, 25.f);
    EXPECT_LT(watch.LongestDwell, 12.f);
}

TEST_P(HunterJourney, ABotCutsATrailInReach) {
    StartEmptyMatch({0.f, -15.f});
    ASSERT_TRUE(DriveThrough({{0.f, 5.f}}));
    HoldLocalPlayer();
    const Handle<Player> prey = Local();

    const Handle<Player> hunter = SpawnThinkingBot({12.f, 0.f});
    hunter->GetGameplayAIController()->ApplyProfile(
        ServiceController::Get<BotProfileProvider>()->GetCurrentMapping()->CurrentProfile());

    EXPECT_TRUE(_game->WaitUntil([&] { return !prey || prey->IsDead(); }, 15.f));
}

/// A tree bot that sets out for a trail runs into it: it does not turn home a couple of units short of the line, with
/// the trail whole.
TEST_F(BotJourney, ATreeBotsAttackEndsOnTheTrailItWentFor) {
    Configure(R"({"Corvel.Bots.BotProfiles.BotProfileConfig": {"ProfilesJson": {"target": [
        {"BotType": "Strategic", "<Type>k__BackingField": "BehaviorTree", "SpeedMultiplier": 0.6,
         "TreeUpdateInterval": 0.15, "Sensors": {"TrailLayer": 640},
         "Aggression": {"level": "Custom", "AttackEnemyDecisionChance": 1, "EscapeToFirstValidOption": true},
         "Perception": {"level": "Custom", "EnemyDetectionRange": 40}, "Looping": {"level": "Low"}}]}}})");
    ConfigureMapping("ProgresseBasedPhase", Phase(0, 1000, "Strategic"));
    StartEmptyMatch({0.f, -15.f});
    ASSERT_TRUE(DriveThrough({{0.f, 5.f}}));
    HoldLocalPlayer();
    const Handle<Player> prey = Local();

    const Handle<Player> hunter = SpawnThinkingBot({14.f, -2.f});
    hunter->GetGameplayAIController()->ApplyProfile(
        ServiceController::Get<BotProfileProvider>()->GetCurrentMapping()->CurrentProfile());
    const auto* brain =
        dynamic_cast<const BehaviorTreeAIController*>(hunter->GetGameplayAIController()->ActiveAIController().Get());
    ASSERT_TRUE(brain);
    // The trail runs up the middle, and the hunter's loops lie around its land, far to the right.
    constexpr float TrailSide = 2.f;
    std::optional<Vector2> aim;
    const bool isOver = _game->WaitUntil(
        [&] {
            if (!prey || prey->IsDead()) {
                return true;
            }
            const Vector2 next = brain->GetNextWaypoint();
            if (!aim && brain->HasCustomTarget() && std::abs(next.x) < TrailSide) {
                aim = next;
            }
            return aim && (!brain->HasCustomTarget() || next != *aim);
        },
        15.f);

    ASSERT_TRUE(isOver);
    EXPECT_TRUE(!prey || prey->IsDead());
}

INSTANTIATE_TEST_SUITE_P(Profiles, BrainJourney,
                         testing::Values(BrainCase{"Default", false}, BrainCase{"AggressiveTowardsBots", false},
                                         BrainCase{"Defensive", true}, BrainCase{"Passive", false},
                                         BrainCase{"BT_AggH_PerH_LoopM", true}),
                         ProfileName);
INSTANTIATE_TEST_SUITE_P(Profiles, HunterJourney,
                         testing::Values(BrainCase{"Default", true}, BrainCase{"AggressiveTowardsPlayer", false},
                                         BrainCase{"BT_AggH_PerH_LoopM", false}),
                         ProfileName);

/// A new player's first match, played by riding the arena's rim all the way round: the trail is out for the whole
/// lap and passes every bot of the first country, of which one in three goes for a trail in its reach. Some eleven
/// rings in twenty are cut, so fewer games than that decide by chance.
TEST_F(BotJourney, MostRingsAlongTheRimInTheFirstMatchAreCut) {
    constexpr int Games = 20;
    int cuts = 0;
    for (std::uint64_t seed = 1; seed <= Games; ++seed) {
        Boot(seed);
        _game->Wait(2.f);
        Match().Play();
        ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }));
        const Handle<Player> rider = Local();
        _game->Steer(270.f);
        ASSERT_TRUE(
            _game->WaitUntil([&] { return Arena().IsPointNearPlaygroundBorder(rider->Position2D(), 2.f); }, 10.f));
        _game->Steer(0.f);

        constexpr float LapSeconds = 30.f;
        std::optional<DeathReason> death;
        _game->WaitUntil(
            [&] {
                if (rider && rider->IsDead()) {
                    death = rider->GetDeathReason();
                }
                return !rider || death;
            },
            LapSeconds);
        _game->Steer(std::nullopt);
        cuts += death == DeathReason::hit_trail;
    }
    // Bots that all keep away cut about one ring in five, and only by chance.
    EXPECT_GT(cuts, Games / 2);
}

/// A new player's matches in the first countries. It paints loops of a few seconds out of its land, each in a new
/// direction, and never looks out for the bots; it takes the first country's free respawn and turns down the revive
/// offer, so a match ends at the first death that the country does not forgive.
class NewPlayerJourney : public BotJourney, public testing::WithParamInterface<int> {
public:
    /// How a new player plays the match: painting loops, standing still as at the first hint, not steering at all,
    /// so that it runs straight to the arena's rim and rides along it, or holding one direction from the start, so
    /// that it slides along the rim and closes its loop only when it comes round to its land.
    enum class Style { Loops, Idle, Rim, Hold };

protected:
    struct Played {
        bool Won = false;
        int Percent = 0;
        float Seconds = 0.f;
        /// The reason of each death of the player, the profile of the bot that caused it and the match's second.
        std::vector<std::string> Deaths;
        /// The match's second of the player's first death that a bot caused.
        std::optional<float> FirstKillByABot;
        int BotDeaths = 0;
        int BotsKilledByPlayer = 0;
        /// Of those, the bots that had entered the arena a moment before.
        int BotsKilledOnArrival = 0;
        /// The reasons of the player's kills, and how many of each.
        std::map<std::string, int> Kills;
        /// The profile of each bot that the match began with.
        std::vector<std::string> Opening;
        /// The share of the arena that the fastest bot painted in a minute, over its first minute or its life.
        float FastestBotPace = 0.f;
        std::string FastestBot;
    };

    /// What each bot painted since it came, and in how long, sampled as the match goes.
    class PaceWatch {
    public:
        void Sample(std::span<const Handle<Player>> bots, const Handle<Player>& player) {
            const float now = Match().MatchDurationInSeconds();
            if (player && player->IsStarted() && !player->IsDead()) {
                _playerShare = player->ZonePercent();
            }
            for (const Handle<Player>& bot : bots) {
                if (!bot->IsStarted() || bot->IsDead()) {
                    continue;
                }
                Life& life = _bots.try_emplace(bot->ID(), Life{.From = now, .Share = bot->ZonePercent()}).first->second;
                life.Profile = bot->GetGameplayAIController()->GetCurrentProfile();
                if (life.Wears.empty()) {
                    life.Wears = Wears(*bot);
                }
                if (now - life.From <= PaceSeconds) {
                    life.Gained = std::max(life.Gained, bot->ZonePercent() - life.Share);
                    life.Seconds = now - life.From;
                }
            }
        }

        /// A bot that kills the player is handed the player's land, which it did not paint.
        void TookThePlayersLand(const Player& killer) {
            const auto found = _bots.find(killer.ID());
            if (found != _bots.end()) {
                found->second.Share += _playerShare;
            }
        }

        /// Share a minute, of the bots that lived long enough to say.
        std::pair<float, std::string> Fastest() const {
            constexpr float ShortestSeconds = 15.f;
            std::pair<float, std::string> fastest{0.f, ""};
            for (const auto& [id, life] : _bots) {
                const float pace = 60.f * life.Gained / std::max(life.Seconds, PaceSeconds / 2.f);
                if (life.Seconds >= ShortestSeconds && pace > fastest.first) {
                    fastest = {pace, fmt::format("{}, {}", life.Profile, life.Wears)};
                }
            }
            return fastest;
        }

    private:
        static constexpr float PaceSeconds = 60.f;
        struct Life {
            float From = 0.f;
            float Share = 0.f;
            float Gained = 0.f;
            float Seconds = 0.f;
            std::string Profile;
            /// The hero and powers that the bot wears, or its skin.
            std::string Wears;
        };

        static std::string Wears(const Player& bot) {
            const Ref<ICharacterModel>& character = bot.GetCharacterModel();
            if (!character) {
                return bot.GetSkinModel() ? bot.GetSkinModel()->Id() : "no skin";
            }
            std::vector<std::string_view> powers;
            for (const Ref<ICharacterPowerModel>& power : character->PowerModels()) {
                powers.push_back(Enum::Name(power->Type()));
            }
            return fmt::format("{} {}", character->Id(), fmt::join(powers, "+"));
        }

        std::map<int, Life> _bots;
        float _playerShare = 0.f;
    };

    /// Seeds played for each country: CORVEL_NEW_PLAYER_SEEDS, or a short form.
    static int Seeds() { return SeedsFrom("CORVEL_NEW_PLAYER_SEEDS", 12); }

    /// The number of seeds that the environment's variable names, or the short form's.
    static int SeedsFrom(const char* variable, int shortForm) {
        const char* seeds = std::getenv(variable);
        return seeds ? std::max(1, std::atoi(seeds)) : shortForm;
    }

    Played PlayAsANewPlayer(std::uint64_t seed, int countriesConquered, Style style = Style::Loops,
                            bool isSeason = false, float mostSeconds = 0.f) {
        if (isSeason) {
            ConfigureVariant("chapters");
        }
        Boot(seed);
        _game->Wait(2.f);
        if (isSeason) {
            ServiceController::Get<ChaptersController>()->SwapToMode(ProgressionMode::Chapter);
            _game->Wait(1.f);
            EXPECT_EQ(ChaptersController::CurrentMode(), ProgressionMode::Chapter);
        }
        if (countriesConquered > 0) {
            WorldDataModel::Instance().SetTotalCountriesConqueredCount(countriesConquered);
            ServiceController::Get<Tuning>()->NotifyLevelCompleted(DtsProgressionTrack::World);
            _game->Wait(1.f);
        }
        Match().Play();
        EXPECT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }));

        Played played;
        for (const Handle<Player>& bot : Roster().LivingBots()) {
            played.Opening.push_back(bot->GetGameplayAIController()->GetCurrentProfile());
        }
        RandomStream dice(seed);
        constexpr float StepSeconds = 0.1f;
        // A player who sits still is not caught, and its bots have shown their pace in a minute.
        const float MostSeconds = mostSeconds > 0.f                               ? mostSeconds
                                  : style == Style::Loops || style == Style::Hold ? 240.f
                                                                                  : 65.f;
        constexpr int LegsOut = 2;
        float heading = dice.Range(0.f, 360.f);
        float turn = 90.f;
        float legSeconds = 1.f;
        float secondsOut = 0.f;
        Handle<Player> watched;
        std::set<int> bots;
        PaceWatch pace;
        while (Match().IsInGame() && Match().MatchDurationInSeconds() < MostSeconds) {
            const Handle<Player> player = Match().GetLocalPlayer();
            pace.Sample(Roster().LivingBots(), player);
            for (const Handle<Player>& bot : Roster().LivingBots()) {
                if (bots.insert(bot->ID()).second) {
                    const float arrived = Match().MatchDurationInSeconds();
                    bot->Died.Subscribe([&played, arrived](const Handle<Player>& victim, const Handle<Player>& killer) {
                        constexpr float ArrivalSeconds = 3.f;
                        ++played.BotDeaths;
                        const bool byPlayer = killer && killer->IsLocalPlayer();
                        if (byPlayer) {
                            ++played.Kills[std::string(Enum::Name(victim->GetDeathReason()))];
                        }
                        played.BotsKilledByPlayer += byPlayer;
                        played.BotsKilledOnArrival +=
                            byPlayer && Match().MatchDurationInSeconds() - arrived < ArrivalSeconds;
                    });
                }
            }
            if (player && player != watched) {
                watched = player;
                player->Died.Subscribe([&played, &pace](const Handle<Player>& victim, const Handle<Player>& killer) {
                    const auto& brain = killer ? killer->GetGameplayAIController() : nullptr;
                    if (brain) {
                        pace.TookThePlayersLand(*killer);
                    }
                    const float second = Match().MatchDurationInSeconds();
                    played.Deaths.push_back(fmt::format("{}{} at {:.0f} s", Enum::Name(victim->GetDeathReason()),
                                                        brain ? " by " + brain->GetCurrentProfile() : "", second));
                    if (brain && !played.FirstKillByABot) {
                        played.FirstKillByABot = second;
                    }
                });
            }
            const auto popup = ServiceController::Get<UIController>()->CurrentPopup();
            if (popup && popup->TypeName() == "RevivePopupView") {
                _game->Wait(1.f);
                _game->Press(Key::Escape);
            }
            if (player && player->IsStarted() && style == Style::Idle) {
                HoldLocalPlayer();
            }
            if (player && player->IsStarted() && !player->IsDead() && style == Style::Hold) {
                _game->Steer(heading);
                _game->Wait(StepSeconds);
                continue;
            }
            if (!player || player->IsDead() || !player->IsStarted() || Match().IsPaused() || style != Style::Loops) {
                _game->Steer(std::nullopt);
                _game->Wait(StepSeconds);
                continue;
            }
            if (!player->IsInOwnZone()) {
                secondsOut += StepSeconds;
            } else if (std::exchange(secondsOut, 0.f) > 0.f || dice.Value() < 0.02f) {
                heading = dice.Range(0.f, 360.f);
                turn = dice.Value() < 0.5f ? 90.f : -90.f;
                legSeconds = dice.Range(0.8f, 2.2f);
            }
            // Out, across, and back the way it came, beside its own trail; home by the shortest way when that is long.
            const float leg = std::floor(secondsOut / legSeconds);
            _game->Steer(leg <= LegsOut ? heading + std::min(leg, 2.f) * turn : HeadingHome(*player));
            _game->Wait(StepSeconds);
        }
        _game->Steer(std::nullopt);
        std::tie(played.FastestBotPace, played.FastestBot) = pace.Fastest();
        played.Seconds = Match().MatchDurationInSeconds();
        _game->WaitUntil([] { return !Match().IsInGame(); }, 10.f);
        played.Percent = Match().LastCompletedPercent();
        played.Won = played.Percent >= 100;
        // The game goes before `played`, which its bots' last deaths would reach.
        Stop();
        return played;
    }

    static float HeadingHome(const Player& player) {
        const PointSpan outline = player.PlayerZone() ? player.PlayerZone()->ZonePoints() : PointSpan();
        const Vector2 position = player.Position2D();
        const auto nearest =
            std::ranges::min_element(outline, {}, [&](Vector2 at) { return SqrDistance(at, position); });
        return nearest == outline.end() ? 0.f : Heading(*nearest - position);
    }
};

TEST_P(NewPlayerJourney, ANewPlayerWinsTheFirstCountryByPlayAndMeetsTheNext) {
    const int country = GetParam();
    constexpr float SoonSeconds = 15.f;
    int won = 0;
    int caughtSoon = 0;
    int killedOnArrival = 0;
    for (std::uint64_t seed = 1; seed <= static_cast<std::uint64_t>(Seeds()); ++seed) {
        const Played played = PlayAsANewPlayer(seed, country - 1);
        won += played.Won;
        caughtSoon += played.FirstKillByABot.value_or(SoonSeconds) < SoonSeconds;
        killedOnArrival += played.BotsKilledOnArrival;
        std::cout << fmt::format("country {} seed {:>2}: {} {:>3} % in {:>3.0f} s, bots {}, {:>2} died ({} by the "
                                 "player, {} as they came), deaths: {}\n",
                                 country, seed, played.Won ? "won " : "lost", played.Percent, played.Seconds,
                                 fmt::join(played.Opening, " "), played.BotDeaths, played.BotsKilledByPlayer,
                                 played.BotsKilledOnArrival, fmt::join(played.Deaths, ", "));
    }
    std::cout << fmt::format("country {}: {} of {} won, {} caught by a bot in the first {:.0f} s\n", country, won,
                             Seeds(), caughtSoon, SoonSeconds);
    // The first country's hunter, one bot in three, threatens a player who paints loops, and does not hunt it down
    // from the start; the crowd and the arena grow from there, and a later country may take many tries.
    if (country == 1) {
        EXPECT_GE(won, Seeds() / 6);
        EXPECT_LE(caughtSoon, Seeds() / 4);
    }
    // A bot that lands is not the player's at once.
    EXPECT_LE(killedOnArrival, Seeds());
}

INSTANTIATE_TEST_SUITE_P(, NewPlayerJourney, testing::Range(1, 6),
                         [](const testing::TestParamInfo<int>& info) { return fmt::format("Country{}", info.param); });

/// How fast the bots paint around a new player, in the first country's matches and in the season's first: a bot that
/// takes a quarter of the arena while the player reads the first hint makes the match the bots' and not the player's.
struct PaceCase {
    const char* Name;
    bool IsSeason;
    NewPlayerJourney::Style Style;
    /// The most that the fastest bot of a match paints in a minute, as a share of the arena, on average over the seeds.
    float MostPace;
};

class BotPaceJourney : public NewPlayerJourney {
protected:
    static const PaceCase& Case() { return Cases.at(static_cast<std::size_t>(GetParam())); }

public:
    // Before the first countries' bots were slowed, these were 27, 21, 22, 33, 19 and 16 % a minute. A player who
    // paints lives on into the later phases, whose bots take the land of those whose trails they cut: since the tree
    // bots' attacks reach the trail, one such bot of the first seed paints 41 % in its first minute, from 60 s on, and
    // lifts the painting player's mean from 12 to 24 %. The land that a bot is handed for killing the player is not
    // counted: a bot that ends the match so painted 20 % in one frame, and took the season's mean from 17 to 26 %.
    static constexpr std::array Cases{PaceCase{"FirstCountryPainting", false, Style::Loops, 25.f},
                                      PaceCase{"FirstCountryIdle", false, Style::Idle, 15.f},
                                      PaceCase{"FirstCountryRim", false, Style::Rim, 18.f},
                                      PaceCase{"SeasonPainting", true, Style::Loops, 24.f},
                                      PaceCase{"SeasonIdle", true, Style::Idle, 13.f},
                                      PaceCase{"SeasonRim", true, Style::Rim, 12.f}};
};

TEST_P(BotPaceJourney, BotsPaintNoFasterThanANewPlayerCanAnswer) {
    const PaceCase& paced = Case();
    const int seeds = SeedsFrom("CORVEL_PACE_SEEDS", 3);
    float total = 0.f;
    float fastest = 0.f;
    for (std::uint64_t seed = 1; seed <= static_cast<std::uint64_t>(seeds); ++seed) {
        const Played played = PlayAsANewPlayer(seed, 0, paced.Style, paced.IsSeason);
        total += played.FastestBotPace;
        fastest = std::max(fastest, played.FastestBotPace);
        std::cout << fmt::format("{} seed {}: {} {:>3} % in {:>3.0f} s, fastest bot {:.1f} % a minute ({})\n",
                                 paced.Name, seed, played.Won ? "won " : "lost", played.Percent, played.Seconds,
                                 played.FastestBotPace, played.FastestBot);
    }
    const float mean = total / static_cast<float>(seeds);
    std::cout << fmt::format("{}: the fastest bot paints {:.1f} % a minute on average, {:.1f} % at most\n", paced.Name,
                             mean, fastest);
    EXPECT_LE(mean, paced.MostPace);
}

INSTANTIATE_TEST_SUITE_P(, BotPaceJourney, testing::Range(0, static_cast<int>(BotPaceJourney::Cases.size())),
                         [](const testing::TestParamInfo<int>& info) {
                             return BotPaceJourney::Cases.at(static_cast<std::size_t>(info.param)).Name;
                         });

/// A player who only rides the rim: out of its land at once, one direction held for the whole match. Its trail lies
/// open along the rim for a whole lap, past every bot, and a lap that comes round to its land takes nearly all the
/// arena. A match is won by play, not by that: the bots cut the lap.
struct RimCase {
    const char* Name;
    int CountriesConquered;
    bool IsSeason;
    /// The most matches of the seeds that the rider may win within four minutes.
    float MostWonShare;
};

class RimRiderJourney : public NewPlayerJourney {
public:
    // The first country forgives every death until the player holds 15 %, and clears the bots around it as it comes
    // back, so a rider who is cut rides again until a lap comes round; there only its first lap is counted. The season
    // opens once five countries are conquered, past that forgiveness, so its rider is a player of five countries.
    static constexpr std::array Cases{RimCase{"FirstCountry", 0, false, 1.f}, RimCase{"SecondCountry", 1, false, 0.3f},
                                      RimCase{"Season", 5, true, 0.3f}};

protected:
    static const RimCase& Case() { return Cases.at(static_cast<std::size_t>(GetParam())); }
};

TEST_P(RimRiderJourney, ARiderOfTheRimLosesMostMatches) {
    const RimCase& ridden = Case();
    const int seeds = SeedsFrom("CORVEL_RIM_SEEDS", 10);
    int won = 0;
    int wonFirstLap = 0;
    int kills = 0;
    int deaths = 0;
    for (std::uint64_t seed = 1; seed <= static_cast<std::uint64_t>(seeds); ++seed) {
        const Played played = PlayAsANewPlayer(seed, ridden.CountriesConquered, Style::Hold, ridden.IsSeason);
        won += played.Won;
        wonFirstLap += played.Won && played.Deaths.empty();
        kills += played.BotsKilledByPlayer;
        deaths += static_cast<int>(played.Deaths.size());
        std::cout << fmt::format("rim {} seed {:>2}: {} {:>3} % in {:>3.0f} s, {:>2} kills ({} as they came; {}), "
                                 "deaths: {}\n",
                                 ridden.Name, seed, played.Won ? "won " : "lost", played.Percent, played.Seconds,
                                 played.BotsKilledByPlayer, played.BotsKilledOnArrival, fmt::join(played.Kills, " "),
                                 fmt::join(played.Deaths, ", "));
    }
    std::cout << fmt::format("rim {}: {} of {} won, {} at the first lap; the rider died {} times and killed {} bots\n",
                             ridden.Name, won, seeds, wonFirstLap, deaths, kills);
    EXPECT_LE(wonFirstLap, seeds / 4);
    EXPECT_LE(won, static_cast<int>(ridden.MostWonShare * static_cast<float>(seeds)));
}

INSTANTIATE_TEST_SUITE_P(, RimRiderJourney, testing::Range(0, static_cast<int>(RimRiderJourney::Cases.size())),
                         [](const testing::TestParamInfo<int>& info) {
                             return RimRiderJourney::Cases.at(static_cast<std::size_t>(info.param)).Name;
                         });

/// A player who presses nothing once its match has begun: it runs straight on to the rim and rides it. The bots cut
/// the first lap nine times in ten, so it wins a country only where the first country forgives a death.
class IdlePlayerJourney : public NewPlayerJourney {};

TEST_P(IdlePlayerJourney, APlayerWhoNeverSteersSeldomWins) {
    const int country = GetParam();
    const int seeds = SeedsFrom("CORVEL_IDLE_SEEDS", 10);
    int won = 0;
    int wonFirstLap = 0;
    int kills = 0;
    for (std::uint64_t seed = 1; seed <= static_cast<std::uint64_t>(seeds); ++seed) {
        const Played played = PlayAsANewPlayer(seed, country - 1, Style::Rim, /*isSeason=*/false, 240.f);
        won += played.Won;
        wonFirstLap += played.Won && played.Deaths.empty();
        kills += played.BotsKilledByPlayer;
        std::cout << fmt::format("idle country {} seed {:>3}: {} {:>3} % in {:>3.0f} s, {:>2} kills ({}), bots {}, "
                                 "deaths: {}\n",
                                 country, seed, played.Won ? "won " : "lost", played.Percent, played.Seconds,
                                 played.BotsKilledByPlayer, fmt::join(played.Kills, " "),
                                 fmt::join(played.Opening, " "), fmt::join(played.Deaths, ", "));
    }
    std::cout << fmt::format("idle country {}: {} of {} won, {} at the first lap, {} bots killed\n", country, won,
                             seeds, wonFirstLap, kills);
    EXPECT_LE(wonFirstLap, std::max(1, seeds / 5));
}

INSTANTIATE_TEST_SUITE_P(, IdlePlayerJourney, testing::Range(1, 4),
                         [](const testing::TestParamInfo<int>& info) { return fmt::format("Country{}", info.param); });

/// A long match with every kind of brain: in the first country with a player who roams, cannot die and so keeps
/// crossing the bots' trails, or in a crowded later country with a player who stays at home.
struct LongMatch {
    std::uint64_t Seed;
    int CountriesConquered;
    bool Roams;
    /// Plays it a second time, to see that the seed decides it all.
    bool Replays;
};

class LongMatchJourney : public BotJourney, public testing::WithParamInterface<LongMatch> {
protected:
    /// Whichever mapping the level resolves to.
    LongMatchJourney() {
        const std::string phases = Phase(0, 100000, R"(Default", "Defensive", "BT_AggH_PerH_LoopM",
            "AggressiveTowardsBots", "Strategic", "Adventurer", "BT_AggM_PerM_LoopM", "Suicidal", "Passive)");
        std::string mappings;
        for (const char* id : {"progressive_long", "Gentle", "Easy", "Medium", "Hard", "Expert"}) {
            mappings += fmt::format(R"({}{{"Id": "{}", "Type": "TimeBasedPhase", "Phases": [{}]}})",
                                    mappings.empty() ? "" : ",", id, phases);
        }
        Configure(fmt::format(
            R"({{"Corvel.Bots.BotProfiles.BotProfileConfig": {{"MappingJson": {{"target": [{}]}}}}}})", mappings));
    }

    BrainScorecard Play() {
        const LongMatch& match = GetParam();
        Boot(match.Seed);
        _game->Wait(2.f);
        if (match.CountriesConquered > 0) {
            WorldDataModel::Instance().SetTotalCountriesConqueredCount(match.CountriesConquered);
            ServiceController::Get<Tuning>()->NotifyLevelCompleted(DtsProgressionTrack::World);
            _game->Wait(1.f);
        }
        PlayFromHome();
        ServiceController::Get<PlayerDebugger>()->SetDebugInvincibility(true, /*silent=*/true);
        if (match.Roams) {
            Local().SetMovementEnabled(true, &Match());
        }
        BrainScorecard card;
        constexpr float MatchSeconds = 120.f;
        for (int turn = 0; Match().MatchDurationInSeconds() < MatchSeconds && Match().IsInGame(); ++turn) {
            if (match.Roams) {
                _game->Steer(static_cast<float>(turn % 4) * 90.f + 30.f);
            }
            if (constexpr int TurnsBetweenLooks = 20; turn % TurnsBetweenLooks == 0) {
                Look(
                    fmt::format("{}-{:03.0f}s", match.Roams ? "roaming" : "at-home", Match().MatchDurationInSeconds()));
            }
            _game->WaitUntil(
                [&] {
                    card.Sample(Roster().LivingBots());
                    return false;
                },
                1.5f);
        }
        std::cout << fmt::format("seed {}, level {}, {}: {:.0f} s of match, {} bots at the end\n", match.Seed,
                                 match.CountriesConquered + 1, match.Roams ? "roaming" : "at home",
                                 Match().MatchDurationInSeconds(), Roster().LivingBots().size());
        FinalState = _game->State()["match"].Dump();
        return card;
    }

    /// Every player's place, zone and trail when the match was over.
    std::string FinalState;
};

TEST_P(LongMatchJourney, EveryBrainExpandsAttacksAndNeverSticks) {
    const BrainScorecard first = Play();
    std::cout << first.Report();
    int kills = 0;
    for (const std::string brain : {"default", "state machine", "tree"}) {
        SCOPED_TRACE(brain);
        ASSERT_TRUE(first.Brains().contains(brain));
        const BrainScorecard::Brain& played = first.Brains().at(brain);
        EXPECT_GT(played.Loops, played.Bots);
        EXPECT_LT(played.LongestDwell, 12.f);
        // The first country's crowd is small, and a brain whose bots lived less than a minute in all, one that came
        // late and died soon, says little about its time at the wall.
        constexpr float JudgedSeconds = 60.f;
        if (played.Alive >= JudgedSeconds) {
            EXPECT_LT(played.AtWall, 0.15f * played.Alive);
        }
        kills += played.Kills;
    }
    EXPECT_GT(kills, 0);
    if (GetParam().Replays) {
        const std::string end = FinalState;
        EXPECT_EQ(Play().Report(), first.Report());
        EXPECT_EQ(FinalState, end);
    }
}

INSTANTIATE_TEST_SUITE_P(, LongMatchJourney,
                         testing::Values(LongMatch{3, 0, true, true}, LongMatch{4, 20, false, false}),
                         [](const testing::TestParamInfo<LongMatch>& info) {
                             return info.param.Roams ? "FirstCountryRoaming" : "LaterCountryAtHome";
                         });

TEST_F(BotJourney, ABotWalksAPredefinedPath) {
    StartEmptyMatch({-30.f, -30.f});
    HoldLocalPlayer();
    const Handle<Player> bot = SpawnThinkingBot({5.f, 5.f});
    GameplayAIController& host = *bot->GetGameplayAIController();
    host.ApplyProfile(BotProfileModel::CreateDefault(BotProfileModel::AIType::PredefinedPath));
    const std::vector<Vector2> path{{30.f, 5.f}, {30.f, 30.f}, {5.f, 30.f}, {5.f, 5.f}};
    host.SetWayPoints(path);

    EXPECT_TRUE(_game->WaitUntil([&] { return bot->PlayerZone()->MeshArea() > 400.f; }, 15.f));
    EXPECT_EQ(ToVector2(host.GetCurrentDestination()), path.back());
}

TEST_F(BotJourney, AMoveBegunOutsideItsZoneTakesTheBotHome) {
    StartEmptyMatch({-30.f, -30.f});
    HoldLocalPlayer();
    const Vector2 home{5.f, 5.f};
    const Handle<Player> bot = SpawnThinkingBot(home);
    GameplayAIController& host = *bot->GetGameplayAIController();
    host.ApplyProfile(ServiceController::Get<BotProfileProvider>()->GetProfileById(BotCategory::BT_AggM_PerM_LoopM));
    auto& brain = static_cast<BehaviorTreeAIController&>(*host.ActiveAIController());
    brain.DebugForceWalkTo({25.f, 25.f});
    ASSERT_TRUE(_game->WaitUntil([&] { return Distance(bot->Position2D(), home) > 12.f; }, 10.f));
    ASSERT_FALSE(bot->IsInOwnZone());

    brain.AIBlackboard.ClosestOwnZonePosition = home;
    BotTasks::GoToOwnZone goHome;
    TreeStatus status = TreeStatus::Running;
    _game->WaitUntil(
        [&] {
            status = goHome.Tick(*bot->GetBehaviorTree());
            return status != TreeStatus::Running;
        },
        10.f);
    EXPECT_EQ(status, TreeStatus::Success);
    EXPECT_TRUE(bot->IsInOwnZone());
    EXPECT_FALSE(brain.AIBlackboard.ClosestOwnZonePosition);
}

TEST_F(BotJourney, ATreeBotStopsDecidingWhenTheOfflineModeComesBack) {
    StartEmptyMatch({-30.f, -30.f});
    HoldLocalPlayer();
    const Handle<Player> bot = SpawnThinkingBot({5.f, 5.f});
    bot->GetGameplayAIController()->ApplyProfile(
        ServiceController::Get<BotProfileProvider>()->GetProfileById(BotCategory::BT_AggM_PerM_LoopM));
    ASSERT_TRUE(bot->GetBehaviorTree()->IsRunning());

    ServiceController::Get<GameManager>()->GameModeChanged.Raise(GameMode::TeamBattle);
    EXPECT_TRUE(bot->GetBehaviorTree()->IsRunning());
    ServiceController::Get<GameManager>()->GameModeChanged.Raise(GameMode::Default);
    EXPECT_FALSE(bot->GetBehaviorTree()->IsRunning());
}

TEST_F(BotJourney, PhasesChangeProfileAndSpeedButWaitForAReviveGrace) {
    ConfigureMapping("TimeBasedPhase", Phase(0, 3, "Suicidal") + "," + Phase(3, 6, "Strategic"));
    BootAndSettle();
    PlayFromHome();
    const Handle<Player> bot = Roster().LivingBots().at(0);
    for (const Handle<Player>& other : Roster().LivingBots()) {
        other->SetMovementEnabled(false, &Match());
    }
    GameplayAIController& host = *bot->GetGameplayAIController();
    EXPECT_EQ(host.GetCurrentProfile(), "Suicidal");
    EXPECT_FLOAT_EQ(bot->SpeedModel()->LinearMultiplier(), 0.75f);

    host.BeginReviveGrace(ServiceController::Get<BotProfileProvider>()->GetProfileById(BotCategory::Passive));
    _game->WaitUntil([] { return Match().MatchDurationInSeconds() > 4.5f; });
    EXPECT_EQ(host.GetCurrentProfile(), "Passive");
    host.EndReviveGrace();
    EXPECT_EQ(host.GetCurrentProfile(), "Strategic");

    _game->Wait(3.f);
    EXPECT_EQ(host.GetCurrentProfile(), "Default");
    EXPECT_FLOAT_EQ(bot->SpeedModel()->LinearMultiplier(), 1.f);
}

TEST_F(BotJourney, TheOpeningSetWaitsForThePlayerAndLostBotsAreReplaced) {
    BootAndSettle();
    const DtsResolvedLevel level = Tuning::ActiveContext()->Resolved();
    const std::vector<Handle<Player>> bots = Roster().LivingBots();
    ASSERT_EQ(std::ssize(bots), level.BotCount);
    const Vector2 start = bots.back()->Position2D();
    _game->Wait(1.f);
    EXPECT_EQ(bots.back()->Position2D(), start);

    PlayFromHome();
    _game->Wait(1.f);
    EXPECT_TRUE(std::ranges::none_of(Roster().LivingBots(), [](const Handle<Player>& bot) { return bot->IsFrozen(); }));
    Sdk::EventProperties event;
    DifficultyTuningTrackingHelper::AppendTo(event);
    EXPECT_EQ(Json::Parse(event["dts"].AsString())["bot_count"], level.BotCount);

    Roster().KillBots(/*countAsKill=*/false);
    _game->Wait(1.f);
    EXPECT_EQ(Bots().GetTotalSpawnedBotCount(), 0);
    EXPECT_TRUE(_game->WaitUntil([] { return Bots().GetTotalSpawnedBotCount() == 2; }, 15.f));

    // A respawn of the local player comes among bots that are playing: they are still replaced one at a time.
    Roster().KillBots(/*countAsKill=*/false);
    Roster().PlayerSpawn.Raise(Roster().MainPlayer());
    _game->Wait(1.f);
    EXPECT_LE(Bots().GetTotalSpawnedBotCount(), 1);
}

TEST_F(BotJourney, LaterLevelsAreLargerAndMoreCrowdedAndBotsStartWithLand) {
    BootAndSettle();
    const float firstArea = Arena().Area();
    const int firstCount = Bots().GetTotalSpawnedBotCount();

    WorldDataModel::Instance().SetTotalCountriesConqueredCount(30);
    ServiceController::Get<Tuning>()->NotifyLevelCompleted(DtsProgressionTrack::World);
    _game->Wait(1.f);

    EXPECT_GT(Arena().Area(), 2.f * firstArea);
    EXPECT_GT(Bots().GetTotalSpawnedBotCount(), 2 * firstCount);
    float held = 0.f;
    for (const Handle<Player>& bot : Roster().LivingBots()) {
        held += Arena().GetPercentUnclamped(bot->PlayerZone()->MeshArea());
        for (const Vector2 point : bot->PlayerZone()->ZonePoints()) {
            ASSERT_TRUE(Arena().IsPositionInside(point) || Arena().IsPointNearPlaygroundBorder(point, 0.1f));
        }
    }
    EXPECT_NEAR(held, Tuning::ActiveContext()->Resolved().BotSumSizePercent, 10.f);

    Match().Play();
    ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() != nullptr; }));
    for (const Handle<Player>& bot : Roster().LivingBots()) {
        EXPECT_GT(Distance(bot->Position2D(), Local().Position2D()), 15.f);
    }
}

TEST_F(BotJourney, AFailedAttemptShrinksTheArenaAndLeavesNobodyInTheSea) {
    ConfigureVariant("shrinking-organic-arenas");
    BootAndSettle();
    PlayFromHome();
    EXPECT_FALSE(Arena().IsCountryArena());
    EXPECT_NEAR(EarlyProgressInterpolationSession::ShownPercent(30.f), 50.f, 0.01f);
    const float area = Arena().Area();
    _game->Wait(4.f);

    Local().KillPlayer(/*fromVictory=*/false);
    ASSERT_TRUE(_game->WaitUntil([&] { return Arena().Area() < area && Arena().IsReady() && !Roster().MainPlayer(); }));
    EXPECT_NEAR(Arena().Area(), area * 2.f / 3.f, 1.f);
    Match().Play();
    ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() != nullptr; }));

    for (const Handle<Player>& bot : Roster().LivingBots()) {
        EXPECT_TRUE(Arena().IsPositionInside(bot->Position2D()));
    }
}

TEST_F(BotJourney, AfterARestartTheFlatteredShareFollowsTheNextCountry) {
    ConfigureVariant("shrinking-organic-arenas");
    BootAndSettle();
    PlayFromHome();
    EXPECT_NEAR(EarlyProgressInterpolationSession::ShownPercent(30.f), 50.f, 0.01f);

    const Handle<GameplayController> before = &Match();
    GameReloader::ReloadGame();
    ASSERT_TRUE(_game->WaitUntil([&] {
        const auto match = ServiceController::TryGet<GameplayController>();
        return !before && match && match->IsStarted() && Arena().IsReady();
    }));
    WorldDataModel::Instance().SetTotalCountriesConqueredCount(1);
    PlayFromHome();
    EXPECT_NEAR(EarlyProgressInterpolationSession::ShownPercent(40.f), 50.f, 0.01f);
}

TEST_F(BotJourney, WithoutTuningOpponentsComeWithTheFill) {
    ConfigureVariant("untuned-bots");
    StartMatch();
    HoldLocalPlayer();
    EXPECT_TRUE(ServiceController::Get<AbstractBotsController>().As<DefaultBotsController>());
    EXPECT_EQ(Bots().MaxBotsCount(), 2);
    WorldDataModel::Instance().SetCurrentCountryProgressInt(45);
    EXPECT_TRUE(_game->WaitUntil([] { return Bots().GetTotalSpawnedBotCount() == 4; }));

    EventBus::FireCountryComplete(nullptr);
    _game->Wait(5.f);
    EXPECT_EQ(Bots().GetTotalSpawnedBotCount(), 0);
}

TEST_F(BotJourney, AdaptiveBotsFollowTheAreaOfEachArena) {
    ConfigureVariant("adaptive-bots");
    BootAndSettle();
    ASSERT_TRUE(ServiceController::Get<AbstractBotsController>().As<AdaptiveBotsController>());
    EXPECT_GT(Bots().GetTotalSpawnedBotCount(), 3);

    Arena().GenerateNewLevel(std::vector<Vector2>{{-30.f, -30.f}, {30.f, -30.f}, {30.f, 30.f}, {-30.f, 30.f}});
    EXPECT_EQ(Bots().MaxBotsCount(), 2);
}

TEST_F(BotJourney, AdaptiveBotsGoForThePumpTowers) {
    SetCohort("AdaptiveBots");
    // The towers stand from the first match on, as they do from the second as shipped.
    Configure(R"({"ColorPumpBuildingConfig": {"FirstTimeAppearance": 0}})");
    BootAndSettle();
    PlayFromHome();
    ASSERT_TRUE(_game->WaitUntil([] { return !ServiceController::Get<PumpTowerPool>()->GetActiveItems().empty(); }));
    // A tree's bot that has a tower in sight heads for it; one that reaches it out of the player's sight only makes
    // it vanish, so the aim is what is watched.
    const auto aBotAimsAtATower = [] {
        return std::ranges::any_of(Roster().LivingBots(), [](const Handle<Player>& bot) {
            const auto* brain = dynamic_cast<const BehaviorTreeAIController*>(
                bot->GetGameplayAIController() ? &*bot->GetGameplayAIController()->ActiveAIController() : nullptr);
            return brain && brain->AIBlackboard.ClosestPumpTower;
        });
    };
    EXPECT_TRUE(_game->WaitUntil(aBotAimsAtATower, 60.f));
}

TEST_F(BotJourney, TheDebugToolsOpenAndTakeOverTheCount) {
    BootAndSettle();
    ServiceController::Get<VandorDebugger>()->TryInitialize();
    ServiceController::Get<BotStatsTracker>()->SetEnabled(true);
    ServiceController::Get<DebugBotsController>()->MaxBotCount = 9;
    ServiceController::Get<BotsProvider>()->SetDebugEnabled(true);
    EXPECT_TRUE(_game->WaitUntil([] { return Bots().GetTotalSpawnedBotCount() == 9; }));

    ServiceController::Get<BotsProvider>()->SetDebugEnabled(false);
    _game->Wait(2.f);
    EXPECT_EQ(Bots().GetTotalSpawnedBotCount(), Tuning::ActiveContext()->Resolved().BotCount);
}

} // namespace

} // namespace Corvel
