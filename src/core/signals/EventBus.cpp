/*
 * Defines the static events and the Fire methods that raise them. Each Fire method raises exactly
 * one event and keeps no state, so a moment that belongs to two events takes two calls. A few
 * methods hand their arguments on in another order than they take them, and a few raise an event
 * whose name differs from their own. ResetAllEvents clears the whole set from a list that is kept
 * by hand.
 */
#include "core/signals/EventBus.h"

namespace Corvel {

// decltype takes the type from the declaration in the class, so a change to an event's arguments
// is made in the header and the definition follows. A new event needs a line here as well, or the
// program fails to link once the event is used.
decltype(EventBus::CollectToWinCollect) EventBus::CollectToWinCollect;
decltype(EventBus::GameStartedAllModes) EventBus::GameStartedAllModes;
decltype(EventBus::GameFinishedAllModes) EventBus::GameFinishedAllModes;
decltype(EventBus::PostGameFinishedAllModes) EventBus::PostGameFinishedAllModes;
decltype(EventBus::GamePausedResumedAllModes) EventBus::GamePausedResumedAllModes;
decltype(EventBus::RevivePopupOpened) EventBus::RevivePopupOpened;
decltype(EventBus::ReviveSuccess) EventBus::ReviveSuccess;
decltype(EventBus::GameLoaded) EventBus::GameLoaded;
decltype(EventBus::GameModeLoaded) EventBus::GameModeLoaded;
decltype(EventBus::ProfileClick) EventBus::ProfileClick;
decltype(EventBus::SettingsClick) EventBus::SettingsClick;
decltype(EventBus::LocalPlayerKilled) EventBus::LocalPlayerKilled;
decltype(EventBus::LocalPlayerKilledOtherPlayer) EventBus::LocalPlayerKilledOtherPlayer;
decltype(EventBus::KillAchieved) EventBus::KillAchieved;
decltype(EventBus::BotDied) EventBus::BotDied;
decltype(EventBus::NewKingSet) EventBus::NewKingSet;
decltype(EventBus::BreakTimePopUp) EventBus::BreakTimePopUp;
decltype(EventBus::BonusGameplayStartEnd) EventBus::BonusGameplayStartEnd;
decltype(EventBus::BonusGameplayFrozen) EventBus::BonusGameplayFrozen;
decltype(EventBus::InstantWinMechanicsClear) EventBus::InstantWinMechanicsClear;
decltype(EventBus::CharacterSelected) EventBus::CharacterSelected;
decltype(EventBus::CharacterLevelChanged) EventBus::CharacterLevelChanged;
decltype(EventBus::CharacterCardCountChanged) EventBus::CharacterCardCountChanged;
decltype(EventBus::CharacterPowersDiscovered) EventBus::CharacterPowersDiscovered;
decltype(EventBus::CharacterOutfitSelected) EventBus::CharacterOutfitSelected;
decltype(EventBus::GameStarted) EventBus::GameStarted;
decltype(EventBus::GameEnded) EventBus::GameEnded;
decltype(EventBus::CountryComplete) EventBus::CountryComplete;
decltype(EventBus::PaintEntered) EventBus::PaintEntered;
decltype(EventBus::PaintLeft) EventBus::PaintLeft;
decltype(EventBus::PaintGained) EventBus::PaintGained;
decltype(EventBus::PaintStolen) EventBus::PaintStolen;
decltype(EventBus::TowerUsed) EventBus::TowerUsed;
decltype(EventBus::PowersActivated) EventBus::PowersActivated;
decltype(EventBus::OpponentKilled) EventBus::OpponentKilled;
decltype(EventBus::LegacyChestOpened) EventBus::LegacyChestOpened;
decltype(EventBus::CharacterChestOpened) EventBus::CharacterChestOpened;
decltype(EventBus::CardsGained) EventBus::CardsGained;
decltype(EventBus::BestScoreImproved) EventBus::BestScoreImproved;
decltype(EventBus::UnlockedSkinCountChanged) EventBus::UnlockedSkinCountChanged;
decltype(EventBus::CoreMatchFinished) EventBus::CoreMatchFinished;
decltype(EventBus::PlaygroundRegenerated) EventBus::PlaygroundRegenerated;
decltype(EventBus::TeamBattlePlaygroundRegenerated) EventBus::TeamBattlePlaygroundRegenerated;
decltype(EventBus::LocalPlayerLoopClosed) EventBus::LocalPlayerLoopClosed;
decltype(EventBus::PumpTowerUsed) EventBus::PumpTowerUsed;
decltype(EventBus::PumpTowerFinished) EventBus::PumpTowerFinished;
decltype(EventBus::PumpTowerPulse) EventBus::PumpTowerPulse;
decltype(EventBus::ChapterFtaReached) EventBus::ChapterFtaReached;
decltype(EventBus::UIPrewarmCompleted) EventBus::UIPrewarmCompleted;

// The names differ: listeners subscribe to CollectToWinCollect, without the word Pickup.
void EventBus::FireCollectToWinPickupCollected() {
    CollectToWinCollect.Raise();
}

void EventBus::FireGameStartedAllModes(GameMode mode) {
    GameStartedAllModes.Raise(mode);
}

void EventBus::FireGameFinishedAllModes(GameMode mode) {
    GameFinishedAllModes.Raise(mode);
}

// Does not raise GameFinishedAllModes as well. The two are fired separately, so the order in which
// listeners hear of them is up to the callers.
void EventBus::FirePostGameFinishedAllModes(GameMode mode) {
    PostGameFinishedAllModes.Raise(mode);
}

// One event serves both changes: listeners get true on pausing and false on resuming.
void EventBus::FireGamePausedResumedAllModes(bool isPaused) {
    GamePausedResumedAllModes.Raise(isPaused);
}

void EventBus::FireRevivePopupOpened(GameMode mode) {
    RevivePopupOpened.Raise(mode);
}

void EventBus::FireReviveSuccess(GameMode mode) {
    ReviveSuccess.Raise(mode);
}

void EventBus::FireGameLoaded() {
    GameLoaded.Raise();
}

void EventBus::FireGameModeLoaded(const Handle<IGameModeController>& controller) {
    GameModeLoaded.Raise(controller);
}

void EventBus::FireProfileClick() {
    ProfileClick.Raise();
}

void EventBus::FireSettingsClick() {
    SettingsClick.Raise();
}

// Both handles have the same type, so swapped arguments would still compile; the killer comes
// first.
void EventBus::FireLocalPlayerKilled(const Handle<IPlayer>& killer, const Handle<IPlayer>& localPlayer) {
    LocalPlayerKilled.Raise(killer, localPlayer);
}

void EventBus::FireLocalPlayerKilledOtherPlayer(const Handle<IPlayer>& victim) {
    LocalPlayerKilledOtherPlayer.Raise(victim);
}

// Killer before victim, as in FireLocalPlayerKilled. Neither method raises the other's event, so a
// listener to KillAchieved hears nothing of a death that was fired only through
// FireLocalPlayerKilled.
void EventBus::FireKillAchieved(const Handle<IPlayer>& killer, const Handle<IPlayer>& victim, DeathReason reason) {
    KillAchieved.Raise(killer, victim, reason);
}

void EventBus::FireBotDied(const Handle<IPlayer>& bot) {
    BotDied.Raise(bot);
}

void EventBus::FireNewKingSet(const Handle<IPlayer>& player) {
    NewKingSet.Raise(player);
}

void EventBus::FireBreakTimePopUp(bool opened) {
    BreakTimePopUp.Raise(opened);
}

// Raises BonusGameplayStartEnd, with true for the start and false for the end.
void EventBus::FireOnBonusGameGameplayStartEnd(bool isStarting) {
    BonusGameplayStartEnd.Raise(isStarting);
}

// Raises BonusGameplayFrozen; the same call with false reports that the freeze is over.
void EventBus::FireOnBonusGameFreeze(bool frozen) {
    BonusGameplayFrozen.Raise(frozen);
}

void EventBus::FireInstantWinMechanicsClear() {
    InstantWinMechanicsClear.Raise();
}

void EventBus::FireCharacterSelected(const Handle<CharacterModel>& character) {
    CharacterSelected.Raise(character);
}

void EventBus::FireCharacterLevelChanged(const Handle<CharacterModel>& character) {
    CharacterLevelChanged.Raise(character);
}

void EventBus::FireCharacterCardCountChanged(const Handle<CharacterModel>& character) {
    CharacterCardCountChanged.Raise(character);
}

void EventBus::FireCharacterPowersDiscovered() {
    CharacterPowersDiscovered.Raise();
}

void EventBus::FireCharacterOutfitSelected(const Handle<SkinModel>& skin, const Handle<SkinOutfitData>& outfit) {
    CharacterOutfitSelected.Raise(skin, outfit);
}

// GameStarted and GameStartedAllModes are separate events with separate listeners: this one
// carries the character, the other the mode.
void EventBus::FireGameStarted(const Handle<CharacterModel>& currentCharacter) {
    GameStarted.Raise(currentCharacter);
}

void EventBus::FireGameEnded(const Handle<CharacterModel>& currentCharacter, int paintedPercent, GameMode mode) {
    GameEnded.Raise(currentCharacter, paintedPercent, mode);
}

void EventBus::FireCountryComplete(const Handle<CharacterModel>& currentCharacter) {
    CountryComplete.Raise(currentCharacter);
}

void EventBus::FirePaintEntered(bool enemyPaint) {
    PaintEntered.Raise(enemyPaint);
}

void EventBus::FirePaintLeft(bool enemyPaint) {
    PaintLeft.Raise(enemyPaint);
}

// Swaps the arguments: FirePaintGained(2.5f, character) reaches listeners as (character, 2.5f).
// Handlers have to follow the order of the event, not that of this signature.
void EventBus::FirePaintGained(float amount, const Handle<CharacterModel>& currentCharacter) {
    PaintGained.Raise(currentCharacter, amount);
}

// Swapped in the same way as in FirePaintGained, so a handler written for one of the two events
// also fits the other.
void EventBus::FirePaintStolen(float amount, const Handle<CharacterModel>& currentCharacter) {
    PaintStolen.Raise(currentCharacter, amount);
}

// Raises the event that carries a character. The overload further down, which takes a pump item
// and a player, raises PumpTowerUsed instead.
void EventBus::FireTowerUsed(const Handle<CharacterModel>& currentCharacter) {
    TowerUsed.Raise(currentCharacter);
}

// The count moves behind the character: FirePowersActivated(3, character) raises (character, 3).
void EventBus::FirePowersActivated(int powerCount, const Handle<CharacterModel>& currentCharacter) {
    PowersActivated.Raise(currentCharacter, powerCount);
}

// The flag moves to second place: (true, character) is raised as (character, true), where true
// means that the opponent was king.
void EventBus::FireOpponentKilled(bool opponentWasKing, const Handle<CharacterModel>& currentCharacter) {
    OpponentKilled.Raise(currentCharacter, opponentWasKing);
}

void EventBus::FireLegacyChestOpened() {
    LegacyChestOpened.Raise();
}

// The payload is handed on unchanged, so listeners have to cope with an empty string.
void EventBus::FireCharacterChestOpened(ChestType chestType, const std::string& payload, bool isPaid) {
    CharacterChestOpened.Raise(chestType, payload, isPaid);
}

// Takes its arguments in the event's own order, character first, unlike FirePowersActivated.
void EventBus::FireCardsGained(const Handle<CharacterModel>& character, int cardsAmount) {
    CardsGained.Raise(character, cardsAmount);
}

void EventBus::FireBestScoreImproved() {
    BestScoreImproved.Raise();
}

void EventBus::FireUnlockedSkinCountChanged() {
    UnlockedSkinCountChanged.Raise();
}

void EventBus::FireCoreMatchFinished(int completedPercentage) {
    CoreMatchFinished.Raise(completedPercentage);
}

void EventBus::FirePlaygroundRegenerated() {
    PlaygroundRegenerated.Raise();
}

void EventBus::FireTeamBattlePlaygroundRegenerated() {
    TeamBattlePlaygroundRegenerated.Raise();
}

void EventBus::FireLocalPlayerLoopClosed(float percent) {
    LocalPlayerLoopClosed.Raise(percent);
}

// Listeners to TowerUsed do not hear of this call, despite the method's name.
void EventBus::FireTowerUsed(const Handle<ColorPumpItemBase>& pumpItem, const Handle<IPlayer>& user) {
    PumpTowerUsed.Raise(pumpItem, user);
}

// Raises PumpTowerFinished with the item alone, so a listener that also needs the user has to note
// it when PumpTowerUsed arrives.
void EventBus::FireTowerFinished(const Handle<ColorPumpItemBase>& pumpItem) {
    PumpTowerFinished.Raise(pumpItem);
}

void EventBus::FirePumpTowerPulse(const Handle<ColorPumpItemBase>& tower, const Handle<IPlayer>& player) {
    PumpTowerPulse.Raise(tower, player);
}

void EventBus::FireChapterFtaReached() {
    ChapterFtaReached.Raise();
}

// UIPrewarmReport is only forward-declared here. Passing it on by reference needs no more, whereas
// a listener that reads its fields needs the full definition.
void EventBus::FireUIPrewarmCompleted(const UIPrewarmReport& report) {
    UIPrewarmCompleted.Raise(report);
}

// Listeners that should go on hearing events after a reset have to subscribe again.
void EventBus::ResetAllEvents() {
    // The fold calls Clear on each argument from left to right. Taking them by reference matters,
    // because clearing copies would leave the events themselves untouched.
    const auto clear = [](auto&... events) { (events.Clear(), ...); };
    // Nothing ties this list to the declarations: an event left out still compiles, and keeps its
    // listeners through a reset.
    clear(CollectToWinCollect, GameStartedAllModes, GameFinishedAllModes, PostGameFinishedAllModes,
          GamePausedResumedAllModes, RevivePopupOpened, ReviveSuccess, GameLoaded, GameModeLoaded, ProfileClick,
          SettingsClick, LocalPlayerKilled, LocalPlayerKilledOtherPlayer, KillAchieved, BotDied, NewKingSet,
          BreakTimePopUp, BonusGameplayStartEnd, BonusGameplayFrozen, InstantWinMechanicsClear, CharacterSelected,
          CharacterLevelChanged, CharacterCardCountChanged, CharacterPowersDiscovered, CharacterOutfitSelected,
          GameStarted, GameEnded, CountryComplete, PaintEntered, PaintLeft, PaintGained, PaintStolen, TowerUsed,
          PowersActivated, OpponentKilled, LegacyChestOpened, CharacterChestOpened, CardsGained, BestScoreImproved,
          UnlockedSkinCountChanged, CoreMatchFinished, PlaygroundRegenerated, TeamBattlePlaygroundRegenerated,
          LocalPlayerLoopClosed, PumpTowerUsed, PumpTowerFinished, PumpTowerPulse, ChapterFtaReached,
          UIPrewarmCompleted);
}

} // namespace Corvel
