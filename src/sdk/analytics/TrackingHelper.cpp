/*
 * Turns calls from the game's features into analytics events and crash report entries for the SDK.
 * Custom events pass through a few senders in the anonymous namespace, which settle the event
 * type, the providers and whether the values travel as properties, as context or as both. Games,
 * transactions and rewarded video buttons have their own SDK calls instead. Funnel steps depend on
 * the stored game count and leave a mark in Preferences, so a repeated step sends nothing. Crash
 * report texts are copied and held until Firebase reports that it has started.
 */
#include "sdk/analytics/TrackingHelper.h"

#include "characters/config/CharactersConfiguration.h"
#include "core/logging/VandorLogger.h"
#include "economy/CurrenciesController.h"
#include "engine/data/Enum.h"
#include "engine/data/Numbers.h"
#include "engine/data/Preferences.h"
#include "engine/data/Strings.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/towers/TowerType.h"
#include "gameplay/match/player/Player.h"
#include "meta/world/WorldV3CountryModel.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/ads/Placement.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/AttributionTokens.h"
#include "sdk/analytics/GameCompletionTracker.h"
#include "sdk/analytics/MarketingAnalyticsConfig.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "sdk/crash/FirebaseInitializer.h"
#include "sdk/tracking/AnalyticsManager.h"

#include <fmt/format.h>

namespace Corvel {

using Sdk::AnalyticsProvider;
using Sdk::QuorvinTallix;

namespace {

// Goes with the custom events below, except the Adjust copy in SendWithAttribution, which passes
// an empty type.
constexpr const char* EventType = "custom";
// Used by TrackCustom, SendAsProperties and SendAsBoth.
const Sdk::AnalyticsProviders DefaultProviders{AnalyticsProvider::QuorvinAnalytics};
// SendExtended is the one sender that uses this set, so moving an event between it and TrackCustom
// changes which providers receive the event.
const Sdk::AnalyticsProviders ExtendedProviders{AnalyticsProvider::QuorvinAnalytics, AnalyticsProvider::Amplitude};

// The funnel's positions, by the number of the match.
constexpr std::array StartMatchPositions{4, 10, 16, 24, 26, 28, 30, 32, 34, 36};
// Entry 0 belongs to match 1. The positions fit between those of the start and end tables: match 2
// has 10 for its start, 11 and 12 for the revive and 13 for its end.
constexpr std::array ReviveStartedPositions{5, 11, 17};
// As long as the table above, so a match that can report the start of a revive can also report its
// completion.
constexpr std::array ReviveCompletedPositions{6, 12, 18};
// The length of a table is also the last match it reports: with ten entries here, the end of match
// 11 sends no step.
constexpr std::array EndMatchPositions{7, 13, 20, 23, 25, 27, 29, 31, 33, 35};

template <class E>
std::string NameOf(E value) {
    // The enumerator's spelling is what analytics receives, so renaming an enumerator changes the
    // reported data. The copy gives the SDK structures a text of their own.
    return std::string(Enum::Name(value));
}

// The first set is taken by value and grown, so a caller's own set stays as it was.
TrackingParameters Merged(TrackingParameters fixed, const TrackingParameters& more) {
    for (const auto& [key, value] : more) {
        // A key that is already present keeps its value. Fixed name=shop merged with name=other
        // and tab=2 gives name=shop and tab=2.
        fixed.try_emplace(key, value);
    }
    return fixed;
}

// Sends the values as context, like TrackCustom, but to the extended providers.
void SendExtended(std::string name, TrackingParameters context = {}) {
    QuorvinTallix::TrackCustomEventWithContext(std::move(name), std::move(context), EventType, ExtendedProviders);
}

// Sends the values as event properties instead of context, to the default providers.
void SendAsProperties(std::string name, TrackingParameters properties = {}) {
    QuorvinTallix::TrackCustomEvent(std::move(name), std::move(properties), EventType, DefaultProviders);
}

// The one set fills two arguments of the call, so it is taken by reference and copied, not moved
// as in the senders above.
void SendAsBoth(std::string name, const TrackingParameters& parameters) {
    QuorvinTallix::TrackCustomEvent(std::move(name), parameters, EventType, DefaultProviders, parameters);
}

// Shared by the four mission events, which therefore carry the same keys and differ in name alone.
void SendMission(std::string name, int dayIndex, std::string_view id, int target) {
    SendAsBoth(std::move(name), {{"dayIndex", dayIndex}, {"missionId", id}, {"missionTarget", target}});
}

void SendAchievement(std::string name, std::string_view id, int step, int target) {
    SendAsBoth(std::move(name), {{"achievementId", id}, {"stepNumber", step}, {"achievementTarget", target}});
}

// The action and platform are the fixed part, so extra parameters can add to them but not replace
// them.
void SendAccountAction(std::string name, std::string_view action, const TrackingParameters& more = {}) {
    SendAsProperties(std::move(name),
                     Merged({{"user_action", action}, {"platform", Sdk::PlatformUtils::PlatformString}}, more));
}

void SendWithAttribution(const std::string& name, const TrackingParameters& properties) {
    // This send does not depend on a token: an event without one still reaches the default
    // providers.
    SendAsProperties(name, properties);
    if (const auto token = AttributionTokens::Find(name)) {
        // Adjust identifies events by token, so the token takes the place of the event name here.
        QuorvinTallix::TrackCustomEvent(*token, properties, {}, {AnalyticsProvider::Adjust});
    }
}

void SendDayReport(const std::string& name, const std::string& key, int value, int taggedThreshold) {
    SendWithAttribution(name, {{key, value}});
    // The threshold itself counts: with a threshold of 20, a value of 20 sends the tagged event as
    // well and 19 does not. Nothing is remembered here, so another call at or above the threshold
    // sends the tagged event again.
    if (value >= taggedThreshold) {
        // The tagged name is derived, as in d0_playtime_tagged_user, and goes through its own
        // token lookup. It needs its own entry in AttributionTokens to reach Adjust.
        SendWithAttribution(name + "_tagged_user", {});
    }
}

void SendMatchStep(std::string_view prefix, std::span<const int> positions) {
    // The match number comes from the stored count and not from the caller, so the moment at which
    // that count is raised decides which step is sent.
    const int match = AnalyticsHelper::GetGameCount();
    // Match numbers start at 1 and the table at 0. Without the lower bound a count of 0 would read
    // before the table; above its length the funnel is over and nothing is sent. std::ssize keeps
    // the comparison signed.
    if (match >= 1 && match <= std::ssize(positions)) {
        // For match 3 and the start table this sends start_match_3 at position 16, taken from
        // index 2.
        TrackingHelper::TrackFunnel(FunnelNames::ftue_funnel, fmt::format("{}{}", prefix, match), positions[match - 1]);
    }
}

// Asked for on each report and not cached here, so the thresholds are those of the configuration
// at that moment.
const MarketingAnalyticsConfig& Marketing() {
    return FeatureManager::Configuration().MarketingAnalytics.Config();
}

Sdk::ItemType ItemTypeOf(Currency currency) {
    switch (currency) {
    case Currency::CO:
        return Sdk::ItemType::soft_currency;
    case Currency::GE:
        return Sdk::ItemType::hard_currency;
    // Video and free rewards are reported next to XP as other, which keeps them apart from the two
    // spendable currencies.
    case Currency::FREE:
    case Currency::RV:
    case Currency::XP:
        return Sdk::ItemType::other;
    case Currency::SKIN_COMMON_TOKEN:
    case Currency::SKIN_RARE_TOKEN:
    case Currency::SKIN_SPECIAL_TOKEN:
    case Currency::SKIN_EPIC_TOKEN:
        return Sdk::ItemType::persistent;
    // A currency added without a case lands here and is reported as unknown. CO_Multiplier would
    // too, but TrackTransaction turns it into CO first.
    default:
        return Sdk::ItemType::unknown;
    }
}

// Translates the merge choice into the shorter words used in the event. The comparison is exact,
// including case.
std::string_view ToMergeAnalyticsValue(std::string_view mergeOption) {
    if (mergeOption == "KeepCurrentAccount") {
        return "KeepCurrent";
    }
    if (mergeOption == "SwitchToIncomingAccount") {
        return "KeepOther";
    }
    // Abort becomes Cancel silently; any other unmatched option also becomes Cancel but leaves a
    // warning, so a renamed option shows up in the log.
    if (mergeOption != "Abort") {
        VandorLogger::LogWarning(fmt::format("Unmapped merge option {}, tracked as Cancel", mergeOption));
    }
    return "Cancel";
}

// The action is moved into the subscription and may run after the caller has returned, so it must
// own what it uses.
void WhenCrashReportingIsUp(Action action) {
    Sdk::FirebaseInitializer::Subscribe([action = std::move(action)](bool hasStarted) {
        // A callback that reports no start runs nothing, so the text is not passed to a crash
        // reporter that is not up.
        if (hasStarted) {
            action();
        }
    });
}

} // namespace

void TrackingHelper::TrackCustom(std::string_view eventName, const TrackingParameters& parameters) {
    // The view and the parameters are copied into the call, so the caller's texts need to live no
    // longer than this function.
    QuorvinTallix::TrackCustomEventWithContext(std::string(eventName), parameters, EventType, DefaultProviders);
}

void TrackingHelper::TrackShow(std::string_view itemId, const TrackingParameters& parameters) {
    // The id keeps its case here, while TrackClick lowers it: an item called Shop is shown as Shop
    // and clicked as shop.
    TrackCustom("show", Merged({{"name", itemId}}, parameters));
}

void TrackingHelper::TrackClick(std::string_view itemId, bool isRv, const TrackingParameters& parameters) {
    if (!isRv) {
        TrackCustom("click", Merged({{"name", Strings::ToLower(itemId)}}, parameters));
    }
}

void TrackingHelper::TrackNewItem(std::string_view itemId, std::string_view itemType, std::string_view source,
                                  const TrackingParameters& additionalParams) {
    // The three fixed texts are lowered so that spelling differences between callers do not split
    // one item into several. Values in the additional parameters keep their case.
    const TrackingParameters item{
        {"name", Strings::ToLower(itemId)}, {"type", Strings::ToLower(itemType)}, {"source", Strings::ToLower(source)}};
    SendExtended("new_item", Merged(item, additionalParams));
}

void TrackingHelper::TrackFinishEvent(std::string_view eventName, const TrackingParameters& parameters) {
    // The event sent is end_event; the caller's event name travels as its name parameter.
    TrackCustom("end_event", Merged({{"name", eventName}}, parameters));
}

void TrackingHelper::TrackCodeRedeemed(std::string_view eventName, std::string_view code) {
    // The caller's name becomes the event itself here, unlike in TrackFinishEvent.
    TrackCustom(eventName, {{"redeemed_code", code}});
}

void TrackingHelper::TrackShowRVButton(Placement placement) {
    QuorvinTallix::OnRewardedVideoButtonShown(NameOf(placement));
}

void TrackingHelper::TrackGameStarted(std::string levelName, TrackingParameters data) {
    // Both arguments are taken by value and moved on, so a caller can hand over its data without a
    // copy.
    QuorvinTallix::OnGameStarted({.level = std::move(levelName), .eventContextProperties = std::move(data)});
}

void TrackingHelper::TrackGameFinished(std::string levelName, const GameFinishedReport& result,
                                       TrackingParameters data) {
    // The result fields are renamed for the SDK: revives go in as egps, gems as hard currency in a
    // float, and the end reason as the enumerator's name.
    QuorvinTallix::OnGameFinished({
        .level = std::move(levelName),
        .status = result.IsWin,
        .score = result.Score,
        .gameEndReason = NameOf(result.GameEndReason),
        .hardCurrencyUsed = static_cast<float>(result.GemsSpentForRevive),
        .egpsUsed = result.TotalRevives,
        .egpsRvUsed = result.RvRevives,
        .eventContextProperties = std::move(data),
    });
}

void TrackingHelper::TrackTowerUse(TowerType towerType, const Player& player, int playerLeft, float gameDuration) {
    // The zone share is sent as text, while the count of players and the time stay numbers.
    TrackCustom("tower_used", {{"tower_name", NameOf(towerType)},
                               {"map_percentage_conquered", Numbers::ToString(player.ZonePercent())},
                               {"opponents_alive_count", playerLeft},
                               {"time_since_game_start", gameDuration}});
}

void TrackingHelper::TrackBonusGameStarted() {
    SendExtended("bonus_game_started");
}

void TrackingHelper::TrackBonusGameEnded(int bonusGameDuration, int additionalBonusGameDuration, bool powerUpsEnabled,
                                         int magnetsCollected, int multipliersCollected,
                                         std::span<const std::string> spawnedStructureIds) {
    TrackingParameters context{{"bonus_game_duration", bonusGameDuration},
                               {"additional_bonus_game_duration", additionalBonusGameDuration}};
    // With power-ups off the two counts are left out, so a 0 in the data means that they were on
    // and none was collected.
    if (powerUpsEnabled) {
        context["magnets_collected"] = magnetsCollected;
        context["multipliers_collected"] = multipliersCollected;
    }
    // Stays null until the first id is set, which is how the check below tells that there was
    // nothing to count.
    Json counts;
    for (const std::string& id : spawnedStructureIds) {
        if (!id.empty()) {
            // Counts the id over the whole span, so a repeated id writes the same number again.
            // The ids a, b, a give a=2 and b=1. The work grows with the square of the list's
            // length.
            counts.Set(id, std::ranges::count(spawnedStructureIds, id));
        }
    }
    // An empty list, or one of empty ids, leaves the property out instead of sending an empty
    // object.
    if (!counts.IsNull()) {
        // Sent as one JSON text, not as nested values.
        context["bonus_game_structures_spawned"] = counts.Dump();
    }
    TrackCustom("bonus_game_ended", context);
}

void TrackingHelper::TrackAutoNextGame(bool isPressed) {
    // The two flags are opposites: a next game that was not started by a press counts as timed.
    TrackCustom("auto_next_game", {{"pressed", isPressed}, {"timed", !isPressed}});
}

void TrackingHelper::TrackStartCustomMatch(std::string_view type) {
    SendExtended("start_custom_match", {{"type", type}});
}

void TrackingHelper::TrackEndCustomMatch(GameMode gameMode, std::string_view type, std::string_view reason,
                                         std::string_view result, const TrackingParameters& extraParameters) {
    TrackingParameters context = Merged({{"type", type}, {"reason", reason}, {"result", result}}, extraParameters);
    // Added after the merge, once the type, reason, result and caller's extras are in place.
    Sdk::AddIfNotNull(context, "completion_reached", GameCompletionTracker::ExtractNewCompletionAsString(gameMode));
    SendExtended("end_custom_match", std::move(context));
}

void TrackingHelper::TrackFunnel(FunnelNames funnel, std::string_view stepName, int stepPosition) {
    // The position is part of the key, so changing a step's position makes an installation that
    // has already sent it send it once more. Step start_match_1 at 4 is kept as
    // ftue_funnelstart_match_14.
    const std::string sentKey = fmt::format("{}{}{}", NameOf(funnel), stepName, stepPosition);
    if (!Preferences::HasKey(sentKey)) {
        Sdk::AnalyticsManager::TrackQuorvinFunnel(NameOf(funnel), std::string(stepName), stepPosition);
        // Marked after the send, so the mark stands for a step that was handed over.
        Preferences::SetInt(sentKey, 1);
    }
}

void TrackingHelper::TrackStartMatchFunnel() {
    SendMatchStep("start_match_", StartMatchPositions);
}

void TrackingHelper::TrackStartReviveFunnel() {
    SendMatchStep("revive_started_", ReviveStartedPositions);
}

void TrackingHelper::TrackReviveCompletedFunnel() {
    SendMatchStep("revive_completed_", ReviveCompletedPositions);
}

void TrackingHelper::TrackGameFinishedFunnel() {
    SendMatchStep("end_match_", EndMatchPositions);
}

void TrackingHelper::TrackMissionCompleted(int dayIndex, std::string_view missionId, int missionTarget) {
    SendMission("mission_completed", dayIndex, missionId, missionTarget);
}

void TrackingHelper::TrackMissionClaimed(int dayIndex, std::string_view missionId, int missionTarget) {
    SendMission("mission_claimed", dayIndex, missionId, missionTarget);
}

void TrackingHelper::TrackMissionReplaced(int dayIndex, std::string_view missionId, int missionTarget) {
    SendMission("mission_replaced", dayIndex, missionId, missionTarget);
}

void TrackingHelper::TrackMissionOffered(int dayIndex, std::string_view missionId, int missionTarget) {
    SendMission("mission_offered", dayIndex, missionId, missionTarget);
}

void TrackingHelper::TrackMissionDayCompleted(int dayIndex) {
    SendAsBoth("day_completed", {{"dayIndex", dayIndex}});
}

void TrackingHelper::TrackMissionDayClaimed(int dayIndex) {
    SendAsBoth("day_claimed", {{"dayIndex", dayIndex}});
}

void TrackingHelper::TrackAchievementCompleted(std::string_view achievementId, int stepNumber, int achievementTarget) {
    SendAchievement("achievement_completed", achievementId, stepNumber, achievementTarget);
}

void TrackingHelper::TrackAchievementClaimed(std::string_view achievementId, int stepNumber, int achievementTarget) {
    SendAchievement("achievement_claimed", achievementId, stepNumber, achievementTarget);
}

void TrackingHelper::TrackMissionViewOpened(int tabType, bool claimable) {
    // Checked before anything is sent, so a wrong tab produces no event and the choice of name
    // below has just two cases left.
    if (tabType != 0 && tabType != 1) {
        throw std::out_of_range("tabType");
    }
    SendAsBoth(tabType == 0 ? "mission_screen_open" : "achievements_screen_open", {{"claimable", claimable}});
}

void TrackingHelper::TrackTransaction(Currency currency, float transaction, Placement placement,
                                      std::string_view placementId, bool isIAP) {
    // The multiplier is reported as CO in the name, the type and the balance alike, so the three
    // agree.
    const Currency reported = currency == Currency::CO_Multiplier ? Currency::CO : currency;
    // The sign gives the direction and the amount is sent without it: -50 becomes 50 units Out. A
    // transaction of 0 also counts as Out. The balance is read at the time of this call, so
    // whether it includes the transaction depends on when the caller changes the currency.
    QuorvinTallix::OnItemTransaction({
        .item = {.itemName = NameOf(reported), .itemType = ItemTypeOf(reported)},
        .nbUnits = std::abs(transaction),
        .transactionType = transaction > 0.f ? Sdk::TransactionType::In : Sdk::TransactionType::Out,
        .currencyUsed = isIAP ? NameOf(Placement::iap) : NameOf(reported),
        .balance = static_cast<double>(CurrenciesController::GetCurrency(reported)),
        .placement = NameOf(placement),
        .placementId = std::string(placementId),
    });
}

void TrackingHelper::TrackCharacterUnlocked(std::string_view id, CharacterRarityType rarity,
                                            std::string_view unlockSource) {
    SendExtended("cp_char_unlock",
                 {{"char_id", id}, {"char_rarity", NameOf(rarity)}, {"char_unlock_source", unlockSource}});
}

void TrackingHelper::TrackCharacterLevelUp(std::string_view id, CharacterRarityType rarity, int level) {
    // The level is sent as text, so a numeric value here would change the property's type in the
    // data.
    SendExtended("cp_char_levelup",
                 {{"char_id", id}, {"char_rarity", NameOf(rarity)}, {"char_level", std::to_string(level)}});
}

void TrackingHelper::TrackCharacterRarityMaxed(CharacterRarityType rarity) {
    TrackCustom("cp_rarity_maxed", {{"char_rarity", NameOf(rarity)}});
}

void TrackingHelper::TrackCharacterScreenSortingChanged(std::string_view sortingType) {
    TrackCustom("cp_sorting_changed", {{"char_sorting", sortingType}});
}

void TrackingHelper::TrackCharacterBreaktimeOpen(std::string_view breaktimeType) {
    TrackCustom("cp_breaktime_show", {{"breaktime_type", breaktimeType}});
}

void TrackingHelper::TrackCharacterOutfitUnlocked(std::string_view id, bool isDeal, std::string_view unlockSource) {
    SendExtended("cp_char_outfit_unlock", {{"outfit_id", id}, {"outfit_placement", unlockSource}, {"is_deal", isDeal}});
}

void TrackingHelper::TrackCharacterFreeCardsRedeemed(std::string_view characterId, int cardsCount,
                                                     CharacterRarityType rarity) {
    SendExtended("cp_free_cards_redeem",
                 {{"char_id", characterId}, {"cards_count", cardsCount}, {"char_rarity", NameOf(rarity)}});
}

void TrackingHelper::TrackPowersChestOpened(const ChestOpenReport& chest) {
    using enum CharacterRarityType;
    // Adds up the new cards by rarity, since a chest can hold several entries of one rarity.
    std::map<CharacterRarityType, int> cards;
    for (const ChestOpenReport::Entry& entry : chest.Entries) {
        cards[entry.Rarity] += entry.NewCards;
    }
    // Indexing the map creates a missing rarity with 0, so the four card counts are present in the
    // event even for an empty chest. Entries of Rare 3 and Rare 2 give rare_cards 5 and 0 for the
    // rest. Counts and the new character flag go out as text.
    TrackCustom("cp_chest_open", {{"final_chest_rarity", chest.FinalRarity},
                                  {"common_cards", std::to_string(cards[Common])},
                                  {"rare_cards", std::to_string(cards[Rare])},
                                  {"epic_cards", std::to_string(cards[Epic])},
                                  {"legendary_cards", std::to_string(cards[Legendary])},
                                  {"chest_upgrades", std::to_string(chest.RarityUpgrades)},
                                  {"new_char", chest.HasNewCharacter ? "True" : "False"}});
}

void TrackingHelper::OnCountryCompleted(const WorldV3CountryModel& country) {
    // The code is all that is taken from the country model.
    SendExtended("country_completed", {{"country_code", country.code}});
}

void TrackingHelper::OnWorldCompleted(int completeCount) {
    TrackCustom("world_completed", {{"complete_count", completeCount}});
}

void TrackingHelper::TrackWorldLeagueGame(int crownGain, int prevWorldRank, int newWorldRank, int prevCountryRank,
                                          int newCountryRank) {
    TrackCustom("world_league_game", {{"crown_gain", crownGain},
                                      {"old_world_rank", prevWorldRank},
                                      {"new_world_rank", newWorldRank},
                                      {"old_country_rank", prevCountryRank},
                                      {"new_country_rank", newCountryRank}});
}

void TrackingHelper::TrackXPRankReached(std::string_view rankId, std::string_view stepName, int xpRequired,
                                        std::string_view lastRankUpDateTime) {
    TrackCustom("xp_rank_reached", {{"rank_id", rankId},
                                    {"step_name", stepName},
                                    {"xp_required", xpRequired},
                                    {"last_rank_up_date_time", lastRankUpDateTime}});
}

void TrackingHelper::TrackChapterIntroOpened(std::string_view openingType) {
    SendAsProperties("season_intro_shown", {{"trigger", openingType}});
}

void TrackingHelper::TrackChapterIntroClosed() {
    SendAsProperties("season_intro_closed");
}

void TrackingHelper::TrackChapterScreenOpened() {
    SendAsProperties("season_footer_screen_opened");
}

void TrackingHelper::TrackChapterStadiumUnlocked() {
    SendAsProperties("season_stadium_unlocked");
}

void TrackingHelper::TrackChapterMenuSwitched(std::string_view newMode) {
    SendAsProperties("season_menu_switched", {{"to_state", newMode}});
}

void TrackingHelper::TrackChapterCurrencyGained(std::string_view source, int amount, int seasonGamesCount, int newTotal,
                                                int userLevel) {
    TrackingParameters properties{{"source", source}, {"amount", amount}};
    // Currency from missions does not come from a game, so its event has no season_game_count. The
    // test is on the exact text Missions.
    if (source != "Missions") {
        properties["season_game_count"] = seasonGamesCount;
    }
    SendAsProperties("season_currency_gained", Merged(properties, {{"balance", newTotal}, {"level", userLevel}}));
}

void TrackingHelper::TrackChapterLevelComplete(int completedLevel, int passedThreshold) {
    SendAsProperties("season_level_completed", {{"level", completedLevel}, {"currency_requirement", passedThreshold}});
}

void TrackingHelper::TrackChapterCharacterUnlocked(std::string_view characterId, bool wasLast) {
    SendAsProperties("season_character_unlocked", {{"char_id", characterId}, {"complete_collection", wasLast}});
}

void TrackingHelper::TrackLogin() {
    SendAccountAction("sign in", "login");
}

void TrackingHelper::TrackSignOut() {
    SendAccountAction("sign out", "sign_out");
}

void TrackingHelper::TrackDeleteAccount() {
    SendAccountAction("delete account", "delete_account");
}

void TrackingHelper::TrackAccountMerged(std::string_view mergeOption) {
    // The option is translated first, so the event carries KeepCurrent, KeepOther or Cancel and
    // not the caller's text.
    SendAccountAction("merge account", "merge_account", {{"mergeOption", ToMergeAnalyticsValue(mergeOption)}});
}

void TrackingHelper::TrackD0PlayTime(int playtime) {
    SendDayReport("d0_playtime", "playtime", playtime, Marketing().D0TaggedPlaytimeThreshold);
}

void TrackingHelper::TrackD1PlayTime(int playtime) {
    SendDayReport("d1_playtime", "playtime", playtime, Marketing().D1TaggedPlaytimeThreshold);
}

void TrackingHelper::TrackD0SessionCount(int sessionCount) {
    SendDayReport("d0_nb_sessions", "sessionCount", sessionCount, Marketing().D0TaggedSessionThreshold);
}

void TrackingHelper::TrackD1SessionCount(int sessionCount) {
    SendDayReport("d1_nb_sessions", "sessionCount", sessionCount, Marketing().D1TaggedSessionThreshold);
}

void TrackingHelper::TrackPushNotificationOpened(std::string_view notificationType) {
    TrackCustom("push_notification_opened", {{"notification_type", notificationType}});
}

void TrackingHelper::StartTrackingPerformance(PerformanceTrackingSource source) {
    // The source's name identifies the measurement, so StopTrackingPerformance must get the same
    // source to end it.
    QuorvinTallix::StartTrackCustomPerformance(NameOf(source));
}

void TrackingHelper::StopTrackingPerformance(PerformanceTrackingSource source) {
    QuorvinTallix::StopTrackCustomPerformance(NameOf(source));
}

void TrackingHelper::CrashlyticsLog(std::string_view log) {
    // An empty line is dropped before subscribing.
    if (!log.empty()) {
        // The view is copied into the lambda because the text it points to may be gone when the
        // callback runs.
        WhenCrashReportingIsUp([line = std::string(log)] { QuorvinTallix::LogCrashReportingMessage(line); });
    }
}

void TrackingHelper::CrashlyticsSetKey(std::string_view key, std::string_view value) {
    if (!key.empty()) {
        // Key and value are both copied for the delayed call. An empty value is sent as the word
        // null, so the key still appears in the report.
        WhenCrashReportingIsUp([key = std::string(key), value = std::string(value.empty() ? "null" : value)] {
            QuorvinTallix::SetCrashReportingCustomData(key, value);
        });
    }
}

} // namespace Corvel
