/*
 * Collects the state of a match from the game's services and the local player, and sends it as
 * analytics events. The Track methods gather flat parameters, partly through the Add and Describe
 * functions, while details such as the character, the bots or the killer are packed by ObjectText
 * into one JSON text each. The start, finish and classic death events then pass through
 * VerifyEventData as their last step, since it can cut only what has already been added. Finish,
 * classic death and quick respawn send nothing when the match has no main player; a team battle
 * death relies on its report alone.
 */
#include "sdk/analytics/GameplayTrackingHelper.h"

#include "characters/CharactersManager.h"
#include "characters/config/CharactersConfiguration.h"
#include "characters/model/CharacterModel.h"
#include "characters/model/CharacterPowerModel.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/utils/JsonPayloadWriter.h"
#include "engine/data/Enum.h"
#include "engine/data/FormatText.h"
#include "engine/data/Numbers.h"
#include "engine/runtime/Log.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/levelsize/AbstractLevelSizeController.h"
#include "gameplay/arena/train/EnemyTrainSpeedboostBehavior.h"
#include "gameplay/arena/tutorial/TutorialBotsManager.h"
#include "gameplay/bots/controllers/AbstractBotsController.h"
#include "gameplay/bots/tuning/DifficultyTuningTrackingHelper.h"
#include "gameplay/hud/config/ZoneToastAbsoluteSurfaceConfig.h"
#include "gameplay/hud/milestones/GameplayMilestonesConfig.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/KillerInfoStruct.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/events/collecttowin/CollectToWinController.h"
#include "meta/home/GameAbandonmentController.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldV3CountryModel.h"
#include "sdk/analytics/AdjustCumulativeProgressionTracker.h"
#include "sdk/analytics/GameCompletionTracker.h"
#include "sdk/analytics/GameplayMetricsTracker.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "skins/outfits/CharacterOutfitsConfig.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

// VerifyEventData holds an event to this many top-level parameters. A JSON text counts as one of
// them, however many fields it has inside.
constexpr std::size_t MaxParameters = 39;
constexpr float BoostGraceSeconds = 0.1f;
// Turns a percentage into score points, so 42.5 percent becomes 4250. The finish event applies it
// twice: to the raw percentage for raw_score and to the floored one for Score.
constexpr int ScorePerPercent = 100;

/// The text of an object whose fields `fill` writes. Every payload reuses one buffer.
std::string ObjectText(const std::function<void(JsonPayloadWriter&)>& fill) {
    constexpr std::size_t Capacity = 256;
    // The writer outlives the call, so `fill` must not call ObjectText itself: the inner Clear
    // would wipe what the outer call has written. To nest an object, open it on the writer that
    // was passed in, as WritePowers does.
    static JsonPayloadWriter writer(Capacity);
    writer.Clear();
    writer.BeginObject();
    fill(writer);
    writer.EndObject();
    return writer.ToString();
}

// The result of Get is dereferenced unchecked, so a GameplayController must be registered before a
// caller of this runs.
GameplayController& Match() {
    return *ServiceController::Get<GameplayController>();
}

// Counts from 1: with no country conquered yet the player is on country 1, and after three
// conquests on country 4. Both the start and the finish event are filed under this number.
int CountryNumber() {
    return WorldDataModel().TotalCountriesConqueredCount() + 1;
}

// In chapter mode the name is built from the chapter index and the level, so index 2 at level 5
// gives "chapter2_lvl5". Otherwise it is the code of the country being played, or "RoundMap" when
// there is no such country.
std::string GetMapName() {
    if (const auto chapters = ServiceController::TryGet<ChaptersController>();
        chapters && chapters->GetProgressionMode() == ProgressionMode::Chapter) {
        return fmt::format("chapter{}_lvl{}", ChaptersController::ChapterIndex, chapters->Level());
    }
    const auto country = ServiceController::Get<WorldController>()->CurrentPlayerPlayingCountry();
    return country ? country->code : "RoundMap";
}

std::string GetScaleFactor() {
    return Numbers::ToString(ServiceController::Get<AbstractLevelSizeController>()->GetScaleFactor());
}

// Writes x and y with two decimals, parted by a semicolon, such as "12.50;-3.00". A missing player
// becomes the text "null", so the parameter is present either way.
std::string ParsePlayerPos(const Handle<Player>& player) {
    return player ? FormatText("{0:F2};{1:F2}", player->Position().x, player->Position().y) : "null";
}

// A match without a TutorialBotsManager counts as one without a tutorial.
bool IsTutorialActive() {
    const auto tutorial = ServiceController::TryGet<TutorialBotsManager>();
    return tutorial && tutorial->IsActive();
}

void WritePowers(JsonPayloadWriter& writer, const CharacterModel& character) {
    writer.Field("powers_used", GameplayTrackingHelper::LocalPlayerCharacterPowersUsedCount);
    // `auto` makes this a list of its own, so erasing the powers of rank 0 or below leaves the
    // character's own list as it was.
    auto powers = character.GetPowerModels();
    std::erase_if(powers, [](const Handle<CharacterPowerModel>& power) { return power->Rank() <= 0; });
    // Without a ranked power the "powers" object is left out altogether instead of being written
    // empty; "powers_used" has been written by then and stays.
    if (powers.empty()) {
        return;
    }
    // Opens a nested object inside the one that ObjectText began, and the EndObject below closes
    // just this inner one. Each power becomes a field named after its type, with its rank as the
    // value.
    writer.BeginObject("powers");
    for (const Handle<CharacterPowerModel>& power : powers) {
        writer.Field(Enum::Name(power->Type()), power->Rank());
    }
    writer.EndObject();
}

void AddCharacter(TrackingParameters& data, bool includePowers) {
    const auto character = ServiceController::Get<CharactersManager>()->TryGetSelectedCharacter();
    // With no character selected the event carries no "character" parameter at all.
    if (!character) {
        return;
    }
    const bool hasOutfits = FeatureManager::Configuration().CharacterOutfits.IsEnabled();
    // The SkinController is asked just when outfits are enabled. An empty id is later left out of
    // the JSON.
    const std::string outfit =
        hasOutfits ? ServiceController::Get<SkinController>()->GetCurrentOutfitId(character->Id()) : "";
    data["character"] = ObjectText([&](JsonPayloadWriter& writer) {
        writer.Field("id", character->Id());
        writer.Field("rarity", Enum::Name(character->Config().Rarity));
        writer.Field("level", character->InternalLevel());
        if (!outfit.empty()) {
            writer.Field("outfit", outfit);
        }
        if (includePowers) {
            WritePowers(writer, *character);
        }
    });
}

// Adds the position of each bot as one JSON text, along with their number and the territory they
// hold together.
void AddOpponents(TrackingParameters& data) {
    const auto& players = ServiceController::Get<ZoneManager>()->Players();
    int count = 0;
    float totalPercent = 0.f;
    data["bots_pos"] = ObjectText([&](JsonPayloadWriter& writer) {
        // Walks the list from its end. The index is the place among all players, including empty
        // slots and the local player, so the names can skip numbers: with the local player at
        // index 0 and bots at 1 and 2, the fields are bot_02 and then bot_01.
        for (auto index = std::ssize(players) - 1; index >= 0; --index) {
            if (const Handle<Player>& bot = players[index]; bot && !bot->IsLocalPlayer()) {
                writer.Field(FormatText("bot_{0:00}", index), ParsePlayerPos(bot));
                totalPercent += bot->ZonePercent();
                ++count;
            }
        }
    });
    // Both totals are summed inside the callback above, so they may be read just after ObjectText
    // has returned.
    data["nb_bots"] = count;
    data["total_bots_zones"] = FormatText("{0:F2}%", totalPercent);
}

// Gives the base parameters of the finish event. `player` is dereferenced here, so the caller must
// have checked it. The raw score is floored after scaling: 42.537 percent gives 4253.
TrackingParameters DescribeResult(const Handle<Player>& player, bool win) {
    const auto bots = ServiceController::TryGet<AbstractBotsController>();
    return {
        {"raw_score", static_cast<int>(std::floor(Match().LastRawCompletedPercent() * ScorePerPercent))},
        {"kills", player->KillCount()},
        {"skin_used", player->SkinId()},
        {"zones_created", player->NumberOfZoneSizeChanges()},
        {"lost_score", player->PercentLost()},
        {"map_name", GetMapName()},
        {"map_size", GetScaleFactor()},
        {"peak_concurrent_bots", bots ? bots->PeakConcurrentBots() : 0},
        {"status", win},
        {"attempt_count", WorldDataModel().CurrentCountryGamesStarted()},
        {"colorpumps_used", player->PumpUsed()},
        {"player_pos", ParsePlayerPos(player)},
    };
}

void AddPace(TrackingParameters& data, const Player& player) {
    const float seconds = Match().MatchDurationInSeconds();
    // Territory percent gained per second of the match: 30 percent after 60 seconds is 0.5. A
    // match with no duration reports 0, which avoids dividing by zero.
    data["territory_per_second"] = seconds > 0.f ? player.ZonePercent() / seconds : 0.f;
    if (FeatureManager::Configuration().ZoneToastAbsoluteSurface.IsEnabled()) {
        data["avg_loop_area"] = player.AvgLoopArea();
        data["max_loop_area"] = player.MaxLoopArea();
    }
}

// Maps the last abandonment to the text that is sent. No recorded outcome gives "none", and an
// outcome that is neither Revive nor LevelEnd falls through to "menu".
std::string_view GetAbandonedValue() {
    const auto outcome = GameAbandonmentController::LastAbandonmentOutcome;
    if (!outcome) {
        return "none";
    }
    using Outcome = decltype(outcome)::value_type;
    if (outcome == Outcome::Revive) {
        return "revive";
    }
    return outcome == Outcome::LevelEnd ? "level_end" : "menu";
}

// Sums up the prizes and lists those that were reached. The entries are dereferenced unchecked, so
// the list must hold no null.
std::string BuildReachedMilestonesJson(const MilestonePrizes& prizes) {
    return ObjectText([&](JsonPayloadWriter& writer) {
        writer.Field("reached",
                     static_cast<int>(std::ranges::count_if(prizes, [](const auto& prize) { return prize->Reached; })));
        writer.Field("total", static_cast<int>(prizes.size()));
        writer.BeginArray("items");
        for (int index = 0; index < std::ssize(prizes); ++index) {
            if (const GameplayMilestonesPrize& prize = *prizes[index]; prize.Reached) {
                writer.BeginObject();
                // This is the place in the full list, not among the reached prizes. With the first
                // and third of three reached, "reached" is 2, "total" is 3 and the items carry 0
                // and 2.
                writer.Field("i", index);
                writer.Field("t", prize.PrizeType());
                writer.Field("p", prize.Position);
                writer.EndObject();
            }
        }
        writer.EndArray();
    });
}

std::string BuildSpeedBoostJson() {
    // Both counters are statics that are read here and not reset, so they hold whatever has been
    // added up by the time of the finish event.
    return ObjectText([](JsonPayloadWriter& writer) {
        writer.Field("speed_boost_used", GameplayTrackingHelper::LocalPlayerSpeedBoostsUsed);
        writer.Field("speed_boost_kills", GameplayTrackingHelper::LocalPlayerSpeedBoostKills);
    });
}

std::string BuildBotsJson(const GameplayMetrics& metrics) {
    return ObjectText([&](JsonPayloadWriter& writer) {
        writer.Field("spawn", metrics.SpawnCount);
        writer.Field("die", metrics.DespawnCount);
        writer.Field("lifetime", metrics.Bots.Lifetime);
        writer.Field("zone_gain", metrics.Bots.AvgZoneGain);
        writer.Field("zone_owned", metrics.Bots.LastZoneOwned);
    });
}

std::string BuildKillerJson(const KillerInfoStruct& killer) {
    return ObjectText([&](JsonPayloadWriter& writer) {
        writer.Field("id", killer.characterId);
        writer.Field("level", killer.characterLevel);
        writer.Field("used_power", killer.isPowerActive);
    });
}

} // namespace

// Unlike the finish event, this one is sent even without a player, whose position then reads
// "null". The character goes in without its powers, which the finish event adds.
void GameplayTrackingHelper::TrackGameStarted(const Handle<Player>& localPlayer) {
    TrackingParameters data{
        {"map_name", GetMapName()},
        {"map_size", GetScaleFactor()},
        {"attempt_count", WorldDataModel().CurrentCountryGamesStarted()},
        {"player_pos", ParsePlayerPos(localPlayer)},
    };
    Log::Guard([&] { AddOpponents(data); });
    data["accumulated_kills"] = GameplayController::AccumulatedKills;
    data["time_between_games"] = static_cast<int>(Match().TimeBetweenGames());
    data["accumulated_time_since_started"] = static_cast<int>(Match().AccumulatedTimeSinceStarted());
    AddCharacter(data, /*includePowers=*/false);
    data["tutorial_active"] = IsTutorialActive();
    DifficultyTuningTrackingHelper::AppendTo(data);
    // VerifyEventData takes over `data`, so any new parameter has to be added above this line.
    TrackingHelper::TrackGameStarted(std::to_string(CountryNumber()), VerifyEventData(std::move(data)));
    AdjustCumulativeProgressionTracker::OnCountryEntered(CountryNumber());
}

// Before DifficultyTuningTrackingHelper adds its own, this event can hold up to 27 parameters: 12
// from DescribeResult and 15 from the steps below it. That leaves 12 until the limit of 39, so a
// new detail fits better inside one of the JSON texts.
void GameplayTrackingHelper::TrackGameFinished(bool win, int flooredFillPercentage, const GameplayMetrics& metrics,
                                               const KillerInfoStruct& killerInfos) {
    const Handle<Player> player = Match().MainPlayer();
    if (!player) {
        return;
    }
    TrackingParameters data = DescribeResult(player, win);
    Sdk::AddIfNotNull(data, "completion_reached",
                      GameCompletionTracker::ExtractNewCompletionAsString(GameMode::Default));
    if (const auto collectToWin = ServiceController::TryGet<CollectToWinController>()) {
        // Both the snapshot and its theme can be absent, and the theme's id is needed because it
        // forms the parameter's name: an id of "eggs" gives "eggs_collectible_count".
        if (const auto snapshot = collectToWin->CurrentStateModel(); snapshot && snapshot->themeModel) {
            data[snapshot->themeModel->id + "_collectible_count"] = collectToWin->CollectiblesCollectedInLastMatch();
        }
    }
    if (const auto chapters = ServiceController::TryGet<ChaptersController>();
        chapters && chapters->GetProgressionMode() == ProgressionMode::Chapter) {
        data["season_level"] = chapters->Level();
        data["season_game_counts"] = chapters->SeasonGameCounts();
    }
    data["abandoned"] = GetAbandonedValue();
    if (const auto milestones = ServiceController::TryGet<GameplayMilestonesController>();
        milestones && milestones->IsEnabled()) {
        data["milestones"] = BuildReachedMilestonesJson(milestones->GetLastGamePrizes());
    }
    if (player->IsEnemyTrainSpeedboostEnabled()) {
        data["speed_boost"] = BuildSpeedBoostJson();
    }
    data["bots"] = BuildBotsJson(metrics);
    data["bot_profile"] = killerInfos.killerProfile;
    AddCharacter(data, /*includePowers=*/true);
    // A killer is described just for a lost match whose killer had a character. The killer's
    // profile above is sent in any case.
    if (!win && !killerInfos.characterId.empty()) {
        data["killer"] = BuildKillerJson(killerInfos);
    }
    data["tutorial_active"] = IsTutorialActive();
    AddPace(data, *player);
    DifficultyTuningTrackingHelper::AppendTo(data);

    const GameFinishedReport result{
        .IsWin = win,
        .Score = static_cast<float>(flooredFillPercentage * ScorePerPercent),
        .GameEndReason = win ? DeathReason::instant_win : player->GetDeathReason(),
        .TotalRevives = Match().TotalReviveCount(),
        .RvRevives = Match().RvReviveCount(),
        .GemsSpentForRevive = Match().TotalGemsSpentForRevives(),
    };
    TrackingHelper::TrackGameFinished(std::to_string(CountryNumber()), result, VerifyEventData(std::move(data)));
}

// Reports a death in the classic mode. The caller passes `pumpUsed` and `percent`, which are sent
// as given, while kills, position and death reason are read from the main player and so must still
// be those of this death.
void GameplayTrackingHelper::TrackPlayerKilled(int pumpUsed, bool reviveOffered, float percent,
                                               const std::string& killerProfile) {
    const Handle<Player> player = Match().MainPlayer();
    if (!player) {
        return;
    }
    TrackingParameters data{
        {"game_mode", "classic"},
        {"bot_profile", killerProfile},
        {"reason", Enum::Name(player->GetDeathReason())},
        {"revive_count", Match().RvReviveCount()},
        {"revive_offered", reviveOffered},
        {"time_since_game_start", static_cast<int>(Match().MatchDurationInSeconds())},
        {"score", percent},
        {"kills", player->KillCount()},
        {"zones_created", player->NumberOfZoneSizeChanges()},
        {"colorpumps_used", pumpUsed},
        {"attempt_count", WorldDataModel().CurrentCountryGamesStarted()},
        {"nb_of_bots", ServiceController::Get<ZoneManager>()->GetNbPlayers()},
        {"player_pos", ParsePlayerPos(player)},
    };
    // The parameter is present just when the player has the boost behavior and it is enabled, so
    // its absence means that boosting was not possible, and false means that it was not happening.
    if (const auto& boost = player->GetEnemyTrainSpeedboostBehavior();
        boost && player->IsEnemyTrainSpeedboostEnabled()) {
        data["died_while_boosting"] = boost->IsBoosting(BoostGraceSeconds);
    }
    TrackingHelper::TrackPlayerKilled(VerifyEventData(std::move(data)));
}

// Everything comes from the report, so no GameplayController or main player is needed. Its nine
// fixed parameters stay far below the limit, which is why VerifyEventData is not called.
void GameplayTrackingHelper::TrackTeamBattlePlayerKilled(const TeamBattleDeathReport& death) {
    TrackingHelper::TrackPlayerKilled({
        {"game_mode", "team_battle"},
        {"reason", death.Reason},
        {"revive_count", death.ReviveCount},
        {"revive_offered", death.ReviveOffered},
        {"time_since_game_start", static_cast<int>(death.MatchSeconds)},
        {"score", death.TeamArea * 100.f},
        {"kills", death.Kills},
        {"colorpumps_used", death.PumpsUsed},
        {"nb_of_bots", death.EnemyCount},
    });
}

void GameplayTrackingHelper::TrackQuickRespawn(int count, bool isFsShown) {
    if (const Handle<Player> player = Match().MainPlayer()) {
        TrackingHelper::TrackQuickRespawn({{"quick_respawn_count", count},
                                           {"score", Numbers::ToString(player->ZonePercent())},
                                           {"is_fs_shown", isFsShown}});
    }
}

void GameplayTrackingHelper::MultiplyGameplayMilestones(const MilestonePrizes& prizes, int index) {
    const auto& multipliers = GameplayMilestonesController::Config().RvMultipliers;
    // This must come before the clamp below: with an empty list its upper bound would be -1, below
    // the lower bound of 0, which std::clamp does not allow.
    if (multipliers.empty()) {
        VandorLogger::LogException(std::invalid_argument("RvMultipliers is null or empty"));
        return;
    }
    TrackingParameters data;
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        if (prizes[i]->Reached) {
            // The number in the name is the place in the full list, so unreached milestones leave
            // gaps. The value joins type and position in one text.
            data[FormatText("milestone_{0}", i)] = FormatText("{0}, {1}", prizes[i]->PrizeType(), prizes[i]->Position);
        }
    }
    // An index outside the list picks the nearest end: with three multipliers, 5 takes the last
    // and -1 the first.
    data["multiplier"] = multipliers[std::clamp(index, 0, static_cast<int>(multipliers.size()) - 1)];
    TrackingHelper::TrackCustom("multiply_gameplay_milestones", data);
}

Sdk::EventProperties GameplayTrackingHelper::VerifyEventData(Sdk::EventProperties data) {
    if (data.size() > MaxParameters) {
        VandorLogger::LogError(FormatText("Event data contains {0} parameters, but the backend supports a maximum of "
                                          "{1}. Extra parameters will be dropped.",
                                          data.size(), MaxParameters));
    }
    // Removes from the end until the limit is met, so an event of 41 loses two. What gets lost is
    // whatever the container keeps last, which need not be the least important.
    while (data.size() > MaxParameters) {
        data.erase(data.end() - 1);
    }
    return data;
}

} // namespace Corvel
