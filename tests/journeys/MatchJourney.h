#pragma once

#include "drive/Driver.h"
#include "gameplay/match/player/Player.h"

#include <gtest/gtest.h>

namespace Corvel {

class GameplayController;
class PlaygroundView;
class ZoneManager;

/// The whole game, taken into an offline match. An error that it logs fails the test.
class MatchJourney : public testing::Test {
protected:
    /// Half the side of the square arena of `StartEmptyMatch`, which lies around the origin.
    static constexpr float ArenaHalfSide = 40.f;

    /// A new player starts at home, not in the first launch's match, so that the journey decides when to play.
    MatchJourney();
    ~MatchJourney() override;

    /// Lays a piece of remote configuration over the shipped one, for the next start.
    void Configure(std::string_view overlayJson);
    /// The first country's bots all keep away from the local player, for a journey whose subject is not the bots.
    void KeepBotsAway();
    /// The same with one of assets/config/variants/.
    void ConfigureVariant(std::string_view name);
    /// The window of the next start, in pixels.
    void SetWindowSize(Vector2Int size) { _windowSize = size; }
    /// The save of the next start, which outlives it; empty for a new player's, removed afterwards.
    void SetSaveFolder(std::filesystem::path folder) { _saveFolder = std::move(folder); }
    /// The clock of the next start, in UTC.
    void SetDate(DateTime date) { _date = date; }
    /// The feature cohort of the next start; empty for the control group.
    void SetCohort(std::string cohort) { _cohort = std::move(cohort); }
    /// The device tier of the next start, as the driver takes it; empty for High.
    void SetTier(std::string tier) { _tier = std::move(tier); }
    /// Keeps a picture of this moment in the folder that CORVEL_GALLERY names, if it is set.
    void Look(std::string_view moment);
    /// Ends the game, which must have logged no error.
    void Stop();
    /// This run of the game is to log that many errors.
    void ExpectErrors(int count) { _errorsAtBoot += count; }
    /// Starts the game afresh, and returns at once.
    void Launch(std::uint64_t seed);
    /// Starts the game afresh, and stays out of a match.
    void Boot(std::uint64_t seed);
    /// Starts the game afresh and returns when the local player has landed.
    void StartMatch(std::uint64_t seed = 1);
    /// The same without bots or props, in a plain square, with the local player at rest in a new zone, facing up.
    void StartEmptyMatch(Vector2 playerPosition);
    /// A bot without a brain, which drives straight at the middle of the arena.
    Handle<Player> SpawnBot(Vector2 position);
    /// Steers through the points. False when the player died or got stuck on the way.
    bool DriveThrough(std::initializer_list<Vector2> points);

    static Player& Local();
    static GameplayController& Match();
    static ZoneManager& Roster();
    static PlaygroundView& Arena();

    std::optional<Driver> _game;
    /// Of the window, for the next start.
    Vector2Int _screenSize{540, 960};

private:
    void Play();

    std::vector<std::filesystem::path> _overlays;
    std::filesystem::path _saveFolder;
    std::string _cohort;
    std::string _tier;
    int _errorsAtBoot = 0;
    Vector2Int _windowSize = DriveOptions().size;
    DateTime _date = DriveOptions().date;
};

/// Runs a journey with the engine's colliders, and with the game's own collision world.
class CollisionPathJourney : public MatchJourney, public testing::WithParamInterface<bool> {
public:
    static std::string NameOf(const testing::TestParamInfo<bool>& info) { return info.param ? "Custom" : "Engine"; }

protected:
    CollisionPathJourney();
};

} // namespace Corvel
