/*
 * Declares the one place through which the game's features report analytics, along with the small
 * reports they fill in for larger events. The methods are static and the class holds no state;
 * what has to be remembered, such as the funnel steps already sent, lives in Preferences. Events
 * with a fixed name and no shaping are written inline on top of TrackCustom, and the rest are
 * built in the source file. The match funnel methods take no arguments and read the game count
 * themselves, so they must be called at the matching moment of a match.
 */
#pragma once

#include "core/signals/GameMode.h"
#include "sdk/tracking/EventProperties.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Corvel {

// The declarations below are enough because the header uses these classes by reference alone; code
// that reads their members needs the full headers.
class Player;
class WorldV3CountryModel;
// The underlying type has to be the same as in the enumeration's definition, or the two
// declarations do not compile together.
enum class CharacterRarityType : std::uint8_t;
enum class Currency;
enum class DeathReason;
enum class Placement;
enum class TowerType;

using TrackingParameters = Sdk::EventProperties;

// The enumerator's name is sent as the funnel's name and is part of the key that marks a step as
// sent, so a rename would make old steps go out again.
enum class FunnelNames { ftue_funnel };
// The names are passed to the SDK to identify a measurement, so they are part of the reported
// data.
enum class PerformanceTrackingSource { None, Menu, Core, TeamBattle, VandorParty };

/// How a match ended.
struct GameFinishedReport {
    // Sent as the game's status.
    bool IsWin = false;
    float Score = 0.f;
    DeathReason GameEndReason{};
    int TotalRevives = 0;
    int RvRevives = 0;
    // A whole number here, converted to float when the game's end is reported.
    int GemsSpentForRevive = 0;
};

/// What came out of a chest of characters.
struct ChestOpenReport {
    // One group of cards from the chest. Several entries may share a rarity; their new cards are
    // added together in the event.
    struct Entry {
        CharacterRarityType Rarity{};
        /// None when they were paid out as currency.
        int NewCards = 0;
    };

    // Already a text, sent as it is, unlike the rarities of the entries.
    std::string FinalRarity;
    std::vector<Entry> Entries;
    int RarityUpgrades = 0;
    // Reported as the text True or False, not as a boolean.
    bool HasNewCharacter = false;
};

/// The game's analytics vocabulary: features build no event themselves. A text that stands for one of a feature's
/// enumerations is the member's name. Where a caller's parameter has the name of a fixed one, the fixed one is sent.
class TrackingHelper {
public:
    // Events that a feature names
    static void TrackCustom(std::string_view eventName, const TrackingParameters& parameters = {});
    // The id becomes the name parameter of a show event and keeps its case.
    static void TrackShow(std::string_view itemId, const TrackingParameters& parameters = {});
    /// A click that starts a video is reported by the ads, not here.
    static void TrackClick(std::string_view itemId, bool isRv = false, const TrackingParameters& parameters = {});
    // Sends new_item with the id, type and source in lower case, to Amplitude as well as the
    // default provider.
    static void TrackNewItem(std::string_view itemId, std::string_view itemType, std::string_view source,
                             const TrackingParameters& additionalParams = {});
    static void TrackFinishEvent(std::string_view eventName, const TrackingParameters& parameters);
    // The caller supplies the full event name; nothing is added to it or to the context.
    static void TrackCountryMilestones(std::string_view name, const TrackingParameters& context = {}) {
        TrackCustom(name, context);
    }
    static void TrackCodeRedeemed(std::string_view eventName, std::string_view code);
    static void TrackShowRVButton(Placement placement);

    // Matches
    static void TrackGameStarted(std::string levelName, TrackingParameters data);
    // The report is only read during the call, while the level name and data are taken over by
    // value.
    static void TrackGameFinished(std::string levelName, const GameFinishedReport& result, TrackingParameters data);
    // The caller provides the whole set of parameters here, so their keys are decided by the
    // feature and not by this class.
    static void TrackPlayerKilled(const TrackingParameters& parameters) { TrackCustom("player_killed", parameters); }
    static void TrackQuickRespawn(const TrackingParameters& parameters) { TrackCustom("quick_respawn", parameters); }
    static void TrackTowerUse(TowerType towerType, const Player& player, int playerLeft, float gameDuration);
    static void TrackBonusGameStarted();
    // The magnet and multiplier counts are ignored when power-ups are off. Empty structure ids are
    // skipped.
    static void TrackBonusGameEnded(int bonusGameDuration, int additionalBonusGameDuration, bool powerUpsEnabled,
                                    int magnetsCollected, int multipliersCollected,
                                    std::span<const std::string> spawnedStructureIds);
    static void TrackAutoNextGame(bool isPressed);
    static void TrackStartCustomMatch(std::string_view type);
    // Besides the caller's values, the event can carry a completion that is looked up for the
    // given game mode.
    static void TrackEndCustomMatch(GameMode gameMode, std::string_view type, std::string_view reason,
                                    std::string_view result, const TrackingParameters& extraParameters = {});
    static void TrackReviveRvCancelled() { TrackCustom("revive_rv_cancelled"); }

    // The steps of a new player, each sent once for an installation
    static void TrackFunnel(FunnelNames funnel, std::string_view stepName, int stepPosition);
    // Reports the first ten matches, at positions taken from a table; later matches send nothing.
    static void TrackStartMatchFunnel();
    // Covers the first three matches, as does the completed step below.
    static void TrackStartReviveFunnel();
    static void TrackReviveCompletedFunnel();
    static void TrackGameFinishedFunnel();

    // Missions and achievements
    static void TrackMissionCompleted(int dayIndex, std::string_view missionId, int missionTarget);
    static void TrackMissionClaimed(int dayIndex, std::string_view missionId, int missionTarget);
    static void TrackMissionReplaced(int dayIndex, std::string_view missionId, int missionTarget);
    static void TrackMissionOffered(int dayIndex, std::string_view missionId, int missionTarget);
    static void TrackMissionDayCompleted(int dayIndex);
    static void TrackMissionDayClaimed(int dayIndex);
    static void TrackAchievementCompleted(std::string_view achievementId, int stepNumber, int achievementTarget);
    static void TrackAchievementClaimed(std::string_view achievementId, int stepNumber, int achievementTarget);
    /// Tab 0 is the daily one and 1 the lifetime one; any other throws std::out_of_range.
    static void TrackMissionViewOpened(int tabType, bool claimable);

    // Economy
    static void TrackTransaction(Currency currency, float transaction, Placement placement,
                                 std::string_view placementId, bool isIAP);
    static void TrackOnShopOpened() { TrackCustom("shop_open"); }
    // The spaces and capitals in this name and the next are part of the event's identity, so
    // tidying them would start a new event.
    static void TrackShortcutFreeChestClaimed() { TrackCustom("Shortcuts free chest claimed"); }
    static void TrackShortcutStayOpened() { TrackCustom("Shortcuts stay with us opened"); }

    // Characters and chests
    static void TrackCharacterUnlocked(std::string_view id, CharacterRarityType rarity, std::string_view unlockSource);
    static void TrackCharacterLevelUp(std::string_view id, CharacterRarityType rarity, int level);
    static void TrackCharacterRarityMaxed(CharacterRarityType rarity);
    static void TrackCharacterScreenSortingChanged(std::string_view sortingType);
    static void TrackCharacterBreaktimeOpen(std::string_view breaktimeType);
    static void TrackCharacterOutfitUnlocked(std::string_view id, bool isDeal, std::string_view unlockSource);
    // The card count is sent as a number here, while TrackPowersChestOpened sends its counts as
    // text.
    static void TrackCharacterFreeCardsRedeemed(std::string_view characterId, int cardsCount,
                                                CharacterRarityType rarity);
    static void TrackPowersChestOpened(const ChestOpenReport& chest);

    // The world, the XP road and chapters
    static void OnCountryCompleted(const WorldV3CountryModel& country);
    static void OnWorldCompleted(int completeCount);
    static void TrackWorldLeagueGame(int crownGain, int prevWorldRank, int newWorldRank, int prevCountryRank,
                                     int newCountryRank);
    static void TrackXPRankReached(std::string_view rankId, std::string_view stepName, int xpRequired,
                                   std::string_view lastRankUpDateTime);
    static void TrackXPScreenOpen() { TrackCustom("xp_screen_open"); }
    static void TrackXPLeaderboardOpen() { TrackCustom("xp_leaderboard_open"); }
    static void TrackChapterIntroOpened(std::string_view openingType);
    static void TrackChapterIntroClosed();
    static void TrackChapterScreenOpened();
    static void TrackChapterStadiumUnlocked();
    static void TrackChapterMenuSwitched(std::string_view newMode);
    // The games count is left out of the event when the source is Missions; the new total is sent
    // as balance.
    static void TrackChapterCurrencyGained(std::string_view source, int amount, int seasonGamesCount, int newTotal,
                                           int userLevel);
    static void TrackChapterLevelComplete(int completedLevel, int passedThreshold);
    static void TrackChapterCharacterUnlocked(std::string_view characterId, bool wasLast);

    // The account
    static void TrackLogin();
    static void TrackSignOut();
    static void TrackDeleteAccount();
    // Takes the merge option as its member name; a name that is not known is logged and reported
    // as Cancel.
    static void TrackAccountMerged(std::string_view mergeOption);

    // The first two days; play time is in minutes
    static void TrackD0PlayTime(int playtime);
    static void TrackD1PlayTime(int playtime);
    // A count at or above the configured threshold sends a second, tagged event. The caller
    // decides when the day's value is due, since nothing here checks the day.
    static void TrackD0SessionCount(int sessionCount);
    static void TrackD1SessionCount(int sessionCount);

    static void TrackPushNotificationOpened(std::string_view notificationType);

    // Performance and crash reports
    static void StartTrackingPerformance(PerformanceTrackingSource source);
    // Needs the same source as the start call, because its name is what links the two.
    static void StopTrackingPerformance(PerformanceTrackingSource source);
    // May deliver the line later, once crash reporting has started. The text is copied, so the
    // caller's buffer can go away.
    static void CrashlyticsLog(std::string_view log);
    // An empty key is ignored and an empty value is stored as the word null.
    static void CrashlyticsSetKey(std::string_view key, std::string_view value);
};

} // namespace Corvel
