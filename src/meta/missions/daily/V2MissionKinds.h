/*
 * Declares the concrete mission kinds that CreateV2Mission can build. Each names its description
 * and icon and subscribes to its own game signals. The base class decides how progress lives:
 * V2Mission adds up across matches, V2MissionInOneGame starts over at each match boundary unless
 * complete, and V2MissionConsecutiveSeconds completes through an unbroken stay. Paint kinds that
 * add up fractions own a V2PaintCounter, because progress is a whole number. A new kind also needs
 * an entry in the id table behind CreateV2Mission, or its id falls back to kills.
 */
#pragma once

#include "meta/missions/daily/V2Mission.h"

namespace Corvel {

class CharacterModel;
enum class ChestType;

/// Counts whole percentage points of paint, carrying the fraction over to the next gain.
class V2PaintCounter {
public:
    /// The whole points to count now.
    int Add(float percent);
    // Drops the carried fraction, for a kind whose progress starts over with each match.
    void Reset() { _pendingPercent = 0.f; }

private:
    // Stays at or above 0 and below 1 between calls, since Add takes the whole points out.
    float _pendingPercent = 0.f;
};

// Adds up the paint gained across matches. The fraction is held in memory only and is not part of
// LoadProgress.
class V2MissionCollectPaint final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "collect_paint"; }
    MissionIconId IconId() const override { return MissionIconId::Paint; }
    void StartMonitoring() override;

private:
    void OnPaintGained(const Handle<CharacterModel>& character, float amount);
    V2PaintCounter _pending;
};

// Paint gained within one match. The override of ResetGameProgress clears the counter's fraction
// together with the progress.
class V2MissionCollectPaintInOneGame final : public V2MissionInOneGame {
public:
    using V2MissionInOneGame::V2MissionInOneGame;
    std::string DescriptionKey() const override { return "collect_paint_in_one_game"; }
    MissionIconId IconId() const override { return MissionIconId::Paint; }
    void ResetGameProgress() override;

private:
    void MonitorSignal() override;
    void OnPaintGained(const Handle<CharacterModel>& character, float amount);
    V2PaintCounter _pending;
};

// Needs one loop at least as large as the goal, in percent. No counter is kept, as loops are
// judged singly.
class V2MissionCollectPaintInOneLoop final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "collect_paint_in_one_loop"; }
    MissionIconId IconId() const override { return MissionIconId::Paint; }
    void StartMonitoring() override;

private:
    void OnLoopClosed(float percent);
};

class V2MissionStealPaintFromOpponents final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "steal_paint_from_opponents"; }
    MissionIconId IconId() const override { return MissionIconId::Paint; }
    void StartMonitoring() override;

private:
    void OnPaintStolen(const Handle<CharacterModel>& character, float amount);
    V2PaintCounter _pending;
};

class V2MissionCompleteCountries final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "complete_countries"; }
    // The one kind here with a text of its own for achievements; the others fall back to
    // DescriptionKey().
    std::string AchievementDescriptionKey() const override { return "complete_countries_lifetime"; }
    MissionIconId IconId() const override { return MissionIconId::Flag; }
    void StartMonitoring() override;

private:
    void OnCountryComplete(const Handle<CharacterModel>& character);
};

class V2MissionCreateLoops final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "create_loops"; }
    MissionIconId IconId() const override { return MissionIconId::Paint; }
    void StartMonitoring() override;

private:
    void OnLoopClosed(float percent);
};

// The base owns StartMonitoring, which is final there; this kind supplies only its signal and
// handler. An unfinished count returns to 0 at each match boundary.
class V2MissionCreateLoopsInOneGame final : public V2MissionInOneGame {
public:
    using V2MissionInOneGame::V2MissionInOneGame;
    std::string DescriptionKey() const override { return "create_loops_in_one_game"; }
    MissionIconId IconId() const override { return MissionIconId::Paint; }

private:
    void MonitorSignal() override;
    void OnLoopClosed(float percent);
};

// Counts a kill only when the signal says that the opponent was the king.
class V2MissionKillKing final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "kill_king"; }
    MissionIconId IconId() const override { return MissionIconId::Crown; }
    void StartMonitoring() override;

private:
    void OnOpponentKilled(const Handle<CharacterModel>& character, bool opponentWasKing);
};

// Counts opponent kills, king or not. CreateV2Mission also uses this kind for ids it does not
// know.
class V2MissionKills final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "kills"; }
    MissionIconId IconId() const override { return MissionIconId::Skull; }
    void StartMonitoring() override;

private:
    void OnOpponentKilled(const Handle<CharacterModel>& character, bool opponentWasKing);
};

// Kills must come within one match: 4 of 5 at the end of a match go back to 0.
class V2MissionKillsInOneGame final : public V2MissionInOneGame {
public:
    using V2MissionInOneGame::V2MissionInOneGame;
    std::string DescriptionKey() const override { return "kills_in_one_game"; }
    MissionIconId IconId() const override { return MissionIconId::Skull; }

private:
    void MonitorSignal() override;
    void OnOpponentKilled(const Handle<CharacterModel>& character, bool opponentWasKing);
};

// Counts match starts in any mode; the finish is not observed.
class V2MissionPlayGames final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "play_games"; }
    MissionIconId IconId() const override { return MissionIconId::Play; }
    void StartMonitoring() override;

private:
    void OnGameStarted(GameMode mode);
};

// Counts improvements of the best score, one for each signal, and not the score itself, so a goal
// of 3 takes three improvements.
class V2MissionReachHighscore final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "reach_highscore"; }
    MissionIconId IconId() const override { return MissionIconId::Play; }
    void StartMonitoring() override;

private:
    void OnBestScoreImproved();
};

class V2MissionRevive final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "revive"; }
    MissionIconId IconId() const override { return MissionIconId::Revive; }
    void StartMonitoring() override;

private:
    void OnReviveSuccess(GameMode mode);
};

/// Times a stay inside opponents' zones.
class V2MissionStayInsideOpponentZone final : public V2MissionConsecutiveSeconds {
public:
    using V2MissionConsecutiveSeconds::V2MissionConsecutiveSeconds;
    std::string DescriptionKey() const override { return "stay_inside_opponent_zone"; }
    MissionIconId IconId() const override { return MissionIconId::PaintTimed; }

private:
    // Called by the base's StartMonitoring, after it subscribed the kill and match end handlers
    // that break the streak.
    void MonitorZones() override;
    void OnPaintEntered(bool enemyPaint);
    void OnPaintLeft(bool enemyPaint);
};

/// Times a stay outside the player's own zone; crossing opponents' zones does not interrupt it.
class V2MissionStayOutsideZone final : public V2MissionConsecutiveSeconds {
public:
    using V2MissionConsecutiveSeconds::V2MissionConsecutiveSeconds;
    std::string DescriptionKey() const override { return "stay_outside_zone"; }
    MissionIconId IconId() const override { return MissionIconId::PaintTimed; }

private:
    void MonitorZones() override;
    void OnPaintEntered(bool enemyPaint);
    // Leaving the own zone starts the timer, the reverse of V2MissionStayInsideOpponentZone.
    void OnPaintLeft(bool enemyPaint);
};

class V2MissionTowers final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "towers"; }
    MissionIconId IconId() const override { return MissionIconId::Orb; }
    void StartMonitoring() override;

private:
    void OnTowerUsed(const Handle<CharacterModel>& character);
};

// The same signal as V2MissionTowers, but an unfinished count is lost when a match starts or ends.
class V2MissionTowersInOneGame final : public V2MissionInOneGame {
public:
    using V2MissionInOneGame::V2MissionInOneGame;
    std::string DescriptionKey() const override { return "towers_in_one_game"; }
    MissionIconId IconId() const override { return MissionIconId::Orb; }

private:
    void MonitorSignal() override;
    void OnTowerUsed(const Handle<CharacterModel>& character);
};

// Legacy and character chests count alike, through two separate signals.
class V2MissionChestOpens final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "open_chests"; }
    MissionIconId IconId() const override { return MissionIconId::Chest; }
    void StartMonitoring() override;

private:
    void OnLegacyChestOpened();
    void OnCharacterChestOpened(ChestType chestType, const std::string& payload, bool isPaid);
};

// Grows by the number of powers in an activation, so one signal can add more than 1.
class V2MissionUsePowers final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "cp_use_powers"; }
    MissionIconId IconId() const override { return MissionIconId::Power; }
    void StartMonitoring() override;

private:
    void OnPowersActivated(const Handle<CharacterModel>& character, int powerCount);
};

/// Follows the number of unlocked skins; only a rise counts.
class V2MissionCharacters final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "collect_characters"; }
    MissionIconId IconId() const override { return MissionIconId::Characters; }
    void StartMonitoring() override;

private:
    // Brings progress up to the current number of unlocked skins. The three signals and
    // StartMonitoring all end here, so whatever one signal missed is made up by the next.
    void SyncCount();
    void OnCharacterLevelChanged(const Handle<CharacterModel>& character);
};

// Counts bonus games as they start; the id is "bonus_games", the text key "bonus_game".
class V2MissionBonusGames final : public V2Mission {
public:
    using V2Mission::V2Mission;
    std::string DescriptionKey() const override { return "bonus_game"; }
    MissionIconId IconId() const override { return MissionIconId::BonusGame; }
    void StartMonitoring() override;

private:
    void OnBonusGameplayStartEnd(bool isStarting);
};

/// The kind of the exact id; an unknown id logs and counts kills under its own id and goal.
Ref<V2Mission> CreateV2Mission(const std::string& id, int goal);

} // namespace Corvel
