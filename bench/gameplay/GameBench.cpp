#include "app/Game.h"
#include "characters/model/CharactersDataModel.h"
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "core/services/ServiceController.h"
#include "drive/Driver.h"
#include "engine/data/Json.h"
#include "engine/platform/Files.h"
#include "engine/platform/HeapSettings.h"
#include "engine/platform/Paths.h"
#include "engine/platform/window/GlSurface.h"
#include "engine/render/Rendering.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/debug/PlayerDebugger.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "meta/bonus/BonusGameController.h"
#include "meta/bonus/spawning/BonusGameSpawnManager.h"
#include "meta/world/WorldDataModel.h"
#include "sdk/ads/BreaktimeTimerController.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "support/BareLayers.h"

#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <numeric>

namespace Corvel {
namespace {

constexpr int FramesPerSecond = 60;
constexpr int WarmUpSeconds = 60;
constexpr int MeasuredSeconds = 40;
constexpr int DrawnFrames = 240;
constexpr int LateMatchRuns = 3;
/// The crowd's frames and the empty arena's are measured in pairs of matches, one of each crowd in turn, in each of
/// the processes: the growth is the median of the pairs'.
constexpr int GrowthPairs = 3;
/// With the bots gone, the frames that let their deaths play out, and the frames then measured. A bot that cannot die
/// for the moment, in the air or shielded, is put away as soon as it can, within the longest wait, and its death too
/// plays out before the frames are measured.
constexpr int SettleSeconds = 2;
constexpr int LongestSettleSeconds = 20;
constexpr int EmptySeconds = 40;
/// Drawn frames take turns with as many frames of the floor: so many of the one, then so many of the other.
constexpr int DrawnFramesPerTurn = 30;
constexpr int FloorFramesPerTurn = 6;
/// Past the difficulty tuning's last stretch of levels, where every mechanic of the plan is in.
constexpr int CountriesConquered = 40;
/// About one and a half matches for each of those countries, as a player who loses now and then has played.
constexpr int GamesPlayed = 60;
/// Set in a process that runs the late match and nothing else.
constexpr const char* AloneVariable = "CORVEL_BENCH_ALONE";
/// Names a file that takes a line for each frame of the late matches: a digest of every player and its zone. Two builds
/// that play alike write the same file.
constexpr const char* DigestVariable = "CORVEL_BENCH_DIGEST";
/// Names a PNG that takes a picture of the crowded match as its measured frames begin, to see what the bench plays.
constexpr const char* PictureVariable = "CORVEL_BENCH_PICTURE";
/// Set to leave out the drawn frames, which a profile of play under callgrind would spend most of its time on.
constexpr const char* PlayOnlyVariable = "CORVEL_BENCH_PLAY_ONLY";
constexpr const char* LateMatchCounters[] = {"frame_mean_ms",
                                             "frame_p99_ms",
                                             "empty_arena_frame_ms",
                                             "players",
                                             "draw_calls",
                                             "software_fps",
                                             "bare_layers_frame_ms",
                                             "software_frame_over_bare_layers",
                                             "rss_mb",
                                             "bonus_round_frame_mean_ms",
                                             "bonus_round_frame_p99_ms",
                                             "bonus_round_draw_calls",
                                             "bonus_round_software_fps",
                                             "bonus_round_bare_layers_frame_ms",
                                             "bonus_round_frame_over_bare_layers",
                                             "bonus_round_prizes"};

double Milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double ResidentMegabytes() {
    long size = 0;
    long residentPages = 0;
    std::ifstream("/proc/self/statm") >> size >> residentPages;
    return static_cast<double>(residentPages * sysconf(_SC_PAGESIZE)) / (1 << 20);
}

std::uint64_t Mix(std::uint64_t digest, std::uint64_t value) {
    return (digest ^ value) * 0x100000001b3ull;
}

std::uint64_t Mix(std::uint64_t digest, Vector2 point) {
    return Mix(Mix(digest, std::bit_cast<std::uint32_t>(point.x)), std::bit_cast<std::uint32_t>(point.y));
}

/// Where each player is, whether it lives, its trail and every point of its zone.
std::uint64_t DigestOfPlayers(const ZoneManager& roster) {
    std::uint64_t digest = 0xcbf29ce484222325ull;
    for (const Handle<Player>& player : roster.Players()) {
        digest = Mix(Mix(Mix(digest, player->Position2D()), player->IsDead()), player->Points().size());
        digest = Mix(digest, std::bit_cast<std::uint32_t>(player->ZonePercent()));
        for (const Vector2 point : player->Points()) {
            digest = Mix(digest, point);
        }
        if (const Handle<Zone> zone = player->PlayerZone()) {
            for (const Vector2 point : zone->ZonePoints()) {
                digest = Mix(digest, point);
            }
        }
    }
    return digest;
}

double Mean(const std::vector<double>& samples) {
    return std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
}

double Median(std::vector<double> samples) {
    std::ranges::sort(samples);
    return samples[samples.size() / 2];
}

/// Drawn frames in turns with the floor under them: the milliseconds of a drawn frame over those of a frame of bare
/// layers, as many as the frames had draws, taken in each turn. Each side meets the load that the other met a moment
/// earlier, so that their ratio stays where the machine's speed moves both.
class DrawnTurns {
public:
    /// Draws a frame and answers whether there are more to draw; `draws` is the most that the frames drew so far.
    template <class DrawFrame>
    void Run(int frames, DrawFrame drawFrame, const int& draws) {
        for (int drawn = 0; drawn < frames;) {
            const double before = Milliseconds(CLOCK_MONOTONIC);
            int turn = 0;
            while (turn < DrawnFramesPerTurn && drawn < frames && drawFrame()) {
                ++turn;
                ++drawn;
            }
            if (turn == 0) {
                return;
            }
            const double spent = Milliseconds(CLOCK_MONOTONIC) - before;
            _frames += turn;
            _milliseconds += spent;
            if (!_floor || _floor->Layers() < draws) {
                _floor.emplace(draws);
            }
            const double floor = _floor->FrameMilliseconds(FloorFramesPerTurn);
            _floors.push_back(floor);
            _ratios.push_back(spent / turn / floor);
        }
    }

    double FramesPerSecond() const { return _frames * 1e3 / _milliseconds; }
    double FloorMilliseconds() const { return _floors.empty() ? 0.0 : Median(_floors); }
    double OverFloor() const { return _ratios.empty() ? 0.0 : Median(_ratios); }

private:
    std::optional<BareLayers> _floor;
    std::vector<double> _floors;
    std::vector<double> _ratios;
    int _frames = 0;
    double _milliseconds = 0;
};

/// The real game in a match that is kept at a number of players, the local one among them. The local player cannot
/// die, and paints loops.
class CrowdedMatch {
public:
    explicit CrowdedMatch(int players) : _players(players) {
        if (const char* digests = std::getenv(DigestVariable)) {
            _digests.open(digests, std::ios::app);
        }
        _game.WaitUntil([] {
            const auto match = ServiceController::TryGet<GameplayController>();
            return match && match->IsStarted() && ServiceController::Get<PlaygroundView>()->IsReady();
        });
        ServiceController::Get<PlayerDebugger>()->SetDebugInvincibility(true, /*silent=*/true);
        if (!Roster().MainPlayer()) {
            ServiceController::Get<GameplayController>()->Play();
        }
        for (int frame = 0; frame < WarmUpSeconds * FramesPerSecond; ++frame) {
            RunFrame(Engine::Drawing::Skip);
        }
        // The frames measure play, not the break's paused screen and its offer.
        ServiceController::Get<BreaktimeTimerController>()->StopBreaktime();
        if (const char* picture = std::getenv(PictureVariable); picture && players > 7) {
            _game.Shot(picture);
        }
    }

    /// Answers the main thread's time in the frame, in milliseconds.
    double RunFrame(Engine::Drawing drawing) {
        constexpr float Degrees = 1.1f;
        constexpr float Wander = 40.f;
        ++_frame;
        _game.Steer(static_cast<float>(_frame) * Degrees + Wander * std::sin(static_cast<float>(_frame) / 200.f));
        KeepCrowd();
        const double before = Milliseconds(CLOCK_THREAD_CPUTIME_ID);
        Engine::RunFrame(Driver::FrameSeconds, drawing);
        const double spent = Milliseconds(CLOCK_THREAD_CPUTIME_ID) - before;
        if (_digests.is_open()) {
            _digests << _players << ' ' << _frame << ' ' << DigestOfPlayers(Roster()) << '\n';
        }
        return spent;
    }

    /// Under callgrind started with `--instr-atstart=no`, counts the instructions of these frames alone, and writes
    /// them out under the number of players.
    std::vector<double> MeasureFrames() {
        std::vector<double> times(MeasuredSeconds * FramesPerSecond);
        _crowdSum = 0;
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
        std::ranges::generate(times, [this] {
            _crowdSum += Roster().PlayersLeft();
            return RunFrame(Engine::Drawing::Skip);
        });
        CALLGRIND_DUMP_STATS_AT(fmt::format("players-{}", _players).c_str());
        CALLGRIND_STOP_INSTRUMENTATION;
        return times;
    }

    /// The same arena with nobody in it: the bots are put away and none comes back, and the local player and its zone
    /// are taken off the arena while the frames are measured, then put back. The frames of the match's own work, which
    /// the players' cost stands on: their mean, or none if a bot could not be put away or the arena went on to its
    /// bonus round meanwhile.
    std::optional<double> MeasureEmptyArena() {
        _keepsCrowd = false;
        for (int frame = 0, settled = 0; settled < SettleSeconds * FramesPerSecond; ++frame) {
            if (frame == LongestSettleSeconds * FramesPerSecond) {
                return std::nullopt;
            }
            settled = Roster().AnyRemainingOpponents() ? 0 : settled + 1;
            if (settled == 0) {
                Roster().KillBots(/*countAsKill=*/false);
            }
            RunFrame(Engine::Drawing::Skip);
        }
        const Handle<Player> local = Roster().MainPlayer();
        const Handle<Zone> zone = local->PlayerZone();
        local->Owner().SetActive(false);
        if (zone) {
            zone->Owner().SetActive(false);
        }
        struct PutBack {
            Handle<Player> local;
            Handle<Zone> zone;
            ~PutBack() {
                if (zone) {
                    zone->Owner().SetActive(true);
                }
                local->Owner().SetActive(true);
            }
        } putBack{local, zone};
        std::vector<double> times(EmptySeconds * FramesPerSecond);
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
        std::ranges::generate(times, [this] { return RunFrame(Engine::Drawing::Skip); });
        CALLGRIND_DUMP_STATS_AT(fmt::format("empty-arena-{}", _players).c_str());
        CALLGRIND_STOP_INSTRUMENTATION;
        // Painted whole, the arena would have gone on to its bonus round.
        if (ServiceController::Get<BonusGameController>()->IsBonusGameOngoing()) {
            return std::nullopt;
        }
        return Mean(times);
    }

    /// The player paints the whole arena, and the round after the win is played to its last second: the main thread's
    /// time in each frame of it and, if it is drawn, the most that a frame drew and the frames drawn in a second, past
    /// its first second. Empty if the round never began.
    struct BonusRound {
        std::vector<double> times;
        int prizes = 0;
        int mostDraws = 0;
        double framesPerSecond = 0;
        /// Of drawn frames: the floor's frame, and the round's frames over it, from turns of the two.
        double floorMilliseconds = 0;
        double overFloor = 0;
    };
    BonusRound PlayBonusRound(Engine::Drawing drawing) {
        constexpr float LongestWaitSeconds = 10.f;
        _keepsCrowd = false;
        Roster().MainPlayer()->DebugFillLevelCompletely();
        const auto bonus = ServiceController::Get<BonusGameController>();
        const auto isOn = [&] { return bonus->IsBonusGameOngoing() && bonus->SecondsLeft() > 0.f; };
        for (int frame = 0; !isOn(); ++frame) {
            if (frame > LongestWaitSeconds * FramesPerSecond) {
                return {};
            }
            RunFrame(Engine::Drawing::Skip);
        }
        if (const char* picture = std::getenv(PictureVariable); picture && drawing == Engine::Drawing::Draw) {
            _game.Shot(std::filesystem::path(picture).replace_extension(".bonus.png"));
        }
        BonusRound round{.prizes = bonus->SpawnManager()->ActivePrizeCount()};
        // As in the match, the first drawn frames upload the prizes' models and compile their shaders.
        for (int frame = 0; drawing == Engine::Drawing::Draw && frame < FramesPerSecond && isOn(); ++frame) {
            RunFrame(drawing);
            benchmark::DoNotOptimize(Rendering::ReadPixels());
        }
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
        if (drawing == Engine::Drawing::Draw) {
            DrawnTurns turns;
            turns.Run(
                std::numeric_limits<int>::max(),
                [&] {
                    if (!isOn()) {
                        return false;
                    }
                    round.times.push_back(RunFrame(drawing));
                    benchmark::DoNotOptimize(Rendering::ReadPixels());
                    round.mostDraws = std::max(round.mostDraws, Rendering::Stats().draws);
                    return true;
                },
                round.mostDraws);
            round.framesPerSecond = turns.FramesPerSecond();
            round.floorMilliseconds = turns.FloorMilliseconds();
            round.overFloor = turns.OverFloor();
        } else {
            while (isOn()) {
                round.times.push_back(RunFrame(drawing));
            }
        }
        CALLGRIND_DUMP_STATS_AT(fmt::format("bonus-round-{}", _players).c_str());
        CALLGRIND_STOP_INSTRUMENTATION;
        return round;
    }

    /// The players alive in an average measured frame.
    double MeanCrowd() const { return static_cast<double>(_crowdSum) / (MeasuredSeconds * FramesPerSecond); }

    static ZoneManager& Roster() { return *ServiceController::Get<ZoneManager>(); }

private:
    // A tuned match's search, which tries the arena's edge and at last lets a start zone touch others, finds room in
    // an arena that is nearly all painted, where the plain one gives up and the crowd thins.
    void KeepCrowd() const {
        constexpr int FramesBetweenSpawns = 15;
        ServiceController::Get<GameplayController>()->SetReadyToSpawnBots(false);
        if (!_keepsCrowd || _frame % FramesBetweenSpawns != 0 || Roster().PlayersLeft() + *_pendingSpawns >= _players) {
            return;
        }
        ++*_pendingSpawns;
        Roster().SpawnPlayer({.IsBot = true,
                              .UseSpawnDelay = false,
                              .UseSpawnChance = false,
                              .SpawnCallback = [pending = _pendingSpawns](const Handle<Player>&) { --*pending; },
                              .SpawnFailedCallback = [pending = _pendingSpawns] { --*pending; },
                              .UseDtsLifecycleSpawnSearch = true});
    }

    // A player late in the game, in the shipped configuration and the control group of its cohorts (or the cohort that
    // CORVEL_SOAK_COHORT names), as the shipped game tunes its matches: the arena nearly the country's full size, with
    // room for the crowd, its towers with waves, boosts, ramps and tunnels, and bots that hunt. The player has met the
    // heroes: bots carry heroes' powers and the player its own.
    Driver _game{{}, [] {
                     CharactersDataModel::MarkPowersDiscovered();
                     CharacterPowersTutorialScreenView::SetSeenFlagTrue();
                     WorldDataModel().SetTotalCountriesConqueredCount(CountriesConquered);
                     Sdk::AnalyticsStorageHelper::Increment(Sdk::AnalyticsCounter::Games, GamesPlayed);
                     Game::Start();
                 }};
    int _players;
    int _frame = 0;
    bool _keepsCrowd = true;
    std::shared_ptr<int> _pendingSpawns = std::make_shared<int>(0);
    long _crowdSum = 0;
    std::ofstream _digests;
};

void MeasureLateMatch(benchmark::State& state) {
    Log::SetPrintedFrom(LogType::Error);
    GlSurface::EnsureHeadless();
    Rendering::DrawCameras();
    benchmark::DoNotOptimize(Rendering::ReadPixels());
    const double emptyWindow = ResidentMegabytes();
    const bool playOnly = std::getenv(PlayOnlyVariable) != nullptr;

    for ([[maybe_unused]] auto iteration : state) {
        // The players' own cost at each crowd, the arena's work without them taken away, one crowd and then the other.
        std::vector<double> growths;
        std::vector<double> empties;
        for (int pair = 0; pair < GrowthPairs; ++pair) {
            const bool isFirst = pair == 0;
            std::optional<CrowdedMatch> match(14);
            std::vector<double> times = match->MeasureFrames();
            const double crowded = Mean(times);
            if (isFirst) {
                std::ranges::sort(times);
                state.counters["frame_mean_ms"] = crowded;
                state.counters["frame_p99_ms"] = times[times.size() * 99 / 100];
                state.counters["players"] = match->MeanCrowd();

                // The first drawn frames upload everything and compile the shaders.
                int mostDraws = 0;
                const auto drawFrame = [&] {
                    match->RunFrame(Engine::Drawing::Draw);
                    benchmark::DoNotOptimize(Rendering::ReadPixels());
                    mostDraws = std::max(mostDraws, Rendering::Stats().draws);
                    return true;
                };
                for (int frame = 0; !playOnly && frame < FramesPerSecond; ++frame) {
                    drawFrame();
                }
                // The work of all threads, the rasteriser's among them, which a busy machine does not change as it
                // does time: of the match's frames alone, not the floor's among them.
                double drawingWork = 0;
                DrawnTurns turns;
                if (!playOnly) {
                    turns.Run(
                        DrawnFrames,
                        [&] {
                            const double before = Milliseconds(CLOCK_PROCESS_CPUTIME_ID);
                            drawFrame();
                            drawingWork += Milliseconds(CLOCK_PROCESS_CPUTIME_ID) - before;
                            return true;
                        },
                        mostDraws);
                }
                state.counters["software_fps"] = playOnly ? 0 : turns.FramesPerSecond();
                state.counters["software_cpu_ms"] = drawingWork / DrawnFrames;
                state.counters["draw_calls"] = mostDraws;
                state.counters["bare_layers_frame_ms"] = turns.FloorMilliseconds();
                state.counters["software_frame_over_bare_layers"] = turns.OverFloor();
                state.counters["rss_mb"] = ResidentMegabytes() - emptyWindow;
            }
            const std::optional<double> crowdedEmpty = match->MeasureEmptyArena();

            if (isFirst) {
                // A won match goes on to its bonus round, with its prizes, power-ups and structures.
                CrowdedMatch::BonusRound round = match->PlayBonusRound(Engine::Drawing::Skip);
                if (round.times.empty()) {
                    state.SkipWithError("The won match played no bonus round");
                    return;
                }
                state.counters["bonus_round_prizes"] = round.prizes;
                state.counters["bonus_round_frame_mean_ms"] = Mean(round.times);
                std::ranges::sort(round.times);
                state.counters["bonus_round_frame_p99_ms"] = round.times[round.times.size() * 99 / 100];
            }

            match.emplace(7);
            const double half = Mean(match->MeasureFrames());
            if (isFirst) {
                state.counters["players_half"] = match->MeanCrowd();
            }
            const std::optional<double> halfEmpty = match->MeasureEmptyArena();
            if (!crowdedEmpty || !halfEmpty) {
                state.SkipWithError("An empty arena kept a bot, or went on to its bonus round");
                return;
            }
            empties.push_back(*crowdedEmpty);
            empties.push_back(*halfEmpty);
            growths.push_back((crowded - *crowdedEmpty) / (half - *halfEmpty));
            state.counters[fmt::format("frame_growth_pair_{}", pair)] = growths.back();

            if (isFirst) {
                // The other match's round is drawn, each of its frames.
                CrowdedMatch::BonusRound round =
                    match->PlayBonusRound(playOnly ? Engine::Drawing::Skip : Engine::Drawing::Draw);
                if (round.times.empty()) {
                    state.SkipWithError("The won match played no bonus round");
                    return;
                }
                state.counters["bonus_round_draw_calls"] = round.mostDraws;
                state.counters["bonus_round_software_fps"] = playOnly ? 0 : round.framesPerSecond;
                state.counters["bonus_round_bare_layers_frame_ms"] = round.floorMilliseconds;
                state.counters["bonus_round_frame_over_bare_layers"] = round.overFloor;
            }
        }
        state.counters["frame_growth_14_over_7"] = Median(growths);
        state.counters["empty_arena_frame_ms"] = Median(empties);
    }
}
// The benchmarks before this one leave fonts, art and the driver's caches resident, which the match would then find
// for nothing: it is measured in a process of its own. A busy neighbour on a shared machine slows one run and spares
// the next, so each figure is the median of a few such processes.
void LateMatch(benchmark::State& state) {
    if (std::getenv(AloneVariable)) {
        MeasureLateMatch(state);
        return;
    }
    // Of this process, as another checkout's benchmarks may run beside it.
    const std::filesystem::path figures =
        std::filesystem::temp_directory_path() / fmt::format("corvel-late-match-{}.json", getpid());
    // With the allocator's settings the game starts with.
    const std::string command = fmt::format(
        "GLIBC_TUNABLES='{}' {}=1 '{}' --benchmark_filter='^LateMatch' --benchmark_out='{}' >/dev/null 2>&1",
        HeapSettings::ForChild(), AloneVariable, Paths::Built("corvel_bench").string(), figures.string());
    for ([[maybe_unused]] auto iteration : state) {
        std::map<std::string_view, std::vector<double>> runs;
        std::vector<double> growths;
        for (int run = 0; run < LateMatchRuns; ++run) {
            if (std::system(command.c_str()) != 0) {
                state.SkipWithError("The late match did not run in a process of its own");
                return;
            }
            const Json alone = Json::Parse(Files::Read(figures))["benchmarks"].At(0);
            for (const char* name : LateMatchCounters) {
                runs[name].push_back(alone[name].AsDouble());
            }
            // The growth is the median of every pair of matches, of all the processes.
            for (int pair = 0; pair < GrowthPairs; ++pair) {
                growths.push_back(alone[fmt::format("frame_growth_pair_{}", pair)].AsDouble());
            }
        }
        for (auto& [name, values] : runs) {
            state.counters[std::string(name)] = Median(values);
        }
        state.counters["frame_growth_14_over_7"] = Median(growths);
    }
    std::filesystem::remove(figures);
}
BENCHMARK(LateMatch)->Iterations(1)->Unit(benchmark::kSecond);

/// The game time from a new player's launch to a button, or to a player that can be steered.
float SecondsUntilInput() {
    Driver game;
    game.WaitUntil([&] {
        const auto roster = ServiceController::TryGet<ZoneManager>();
        return (roster && roster->MainPlayer()) || game.Ui()["buttons"].Size() > 0;
    });
    return Time::UnscaledNow();
}

// An upper bound: the work of a fresh process up to that picture, plus all the waiting that its virtual clock skips.
// That waiting is the frames that the start steps through (each stage that waits for the next frame or looks once a
// frame, the shader passes' frames on the screen, the scenes' loads), which a window paces at the display's rate: on a
// faster machine it weighs more beside the work, so the ratio to the floor weighs the work alone, and the waiting is
// reported beside it.
void Launch(benchmark::State& state) {
    Log::SetPrintedFrom(LogType::Error);
    const float seconds = SecondsUntilInput();
    const std::filesystem::path picture =
        std::filesystem::temp_directory_path() / fmt::format("corvel-launch-{}.png", getpid());
    const std::string command = fmt::format("printf 'wait {}\\nshot {}\\n' | '{}' >/dev/null 2>&1", seconds,
                                            picture.string(), Paths::Built("corvel-drive").string());
    // The floor: an empty process that opens the same surface, draws one frame and reads it back.
    const std::string floor =
        fmt::format("'{}' --headless >/dev/null 2>&1", Paths::Built("corvel_empty_window").string());
    const auto timed = [](const std::string& run) {
        const double before = Milliseconds(CLOCK_MONOTONIC);
        return std::system(run.c_str()) == 0 ? Milliseconds(CLOCK_MONOTONIC) - before : -1.0;
    };
    std::vector<double> starts;
    std::vector<double> works;
    std::vector<double> floors;
    std::vector<double> ratios;
    // Side by side, each first in turn, so that both meet the same load; each figure is the median of the runs, since
    // a busy neighbour slows one start and spares the next, and the ratio is the median of each start over the floor
    // beside it.
    for ([[maybe_unused]] auto iteration : state) {
        const bool isFloorFirst = starts.size() % 2 == 1;
        const double earlyEmpty = isFloorFirst ? timed(floor) : 0.0;
        const double driven = timed(command);
        const double empty = isFloorFirst ? earlyEmpty : timed(floor);
        if (driven < 0 || empty <= 0) {
            state.SkipWithError("The driver or the empty surface did not run");
            return;
        }
        starts.push_back(driven + seconds * 1e3);
        works.push_back(driven);
        floors.push_back(empty);
        ratios.push_back(driven / empty);
    }
    state.counters["start_ms"] = Median(starts);
    state.counters["start_work_ms"] = Median(works);
    state.counters["start_waiting_ms"] = seconds * 1e3;
    state.counters["empty_surface_start_ms"] = Median(floors);
    state.counters["start_over_empty_surface"] = Median(ratios);
    std::filesystem::remove(picture);
}
BENCHMARK(Launch)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Corvel
