/*
 * Declares the game-wide events as static members, together with the static Fire methods that
 * raise them. Listeners see the argument order of the event's type, which in four cases differs
 * from that of the Fire method. Apart from GameMode, the game's own payload types are only
 * forward-declared, which keeps their headers out of each file that includes this one; code that
 * looks into a payload has to include its definition.
 */
#pragma once

#include "core/signals/GameMode.h"
#include "engine/object/Event.h"

#include <string>

namespace Corvel {

// Declarations suffice, since the members below only name these types in handles, references and
// event arguments.
class CharacterModel;
class ColorPumpItemBase;
class IGameModeController;
class IPlayer;
class SkinModel;
class SkinOutfitData;
struct UIPrewarmReport;
// An enum class declared without a base has int as its underlying type, so the full definitions
// must not name another. GameMode does name one, uint8_t, and comes in through its header.
enum class ChestType;
enum class DeathReason;

/// The game-wide moments that features tell each other about. Listen with `EventBus::GameLoaded.Subscribe(...)` and
/// raise with the matching Fire operation. A current character is empty while the skin in use is no character.
class EventBus {
public:
    static Event<> CollectToWinCollect;
    static Event<GameMode> GameStartedAllModes;
    static Event<GameMode> GameFinishedAllModes;
    static Event<GameMode> PostGameFinishedAllModes;
    static Event<bool> GamePausedResumedAllModes;
    static Event<GameMode> RevivePopupOpened;
    static Event<GameMode> ReviveSuccess;
    static Event<> GameLoaded;
    // The handle goes empty when the controller is gone, so a listener that keeps it has to test
    // it before a later use.
    static Event<Handle<IGameModeController>> GameModeLoaded;
    static Event<> ProfileClick;
    static Event<> SettingsClick;
    static Event<Handle<IPlayer>, Handle<IPlayer>> LocalPlayerKilled;
    static Event<Handle<IPlayer>> LocalPlayerKilledOtherPlayer;
    // Killer, victim, reason. The first two have the same type, so a handler that mixes them up
    // still compiles.
    static Event<Handle<IPlayer>, Handle<IPlayer>, DeathReason> KillAchieved;
    static Event<Handle<IPlayer>> BotDied;
    static Event<Handle<IPlayer>> NewKingSet;
    // True when the pop-up opened, false when it closed.
    static Event<bool> BreakTimePopUp;
    static Event<bool> BonusGameplayStartEnd;
    static Event<bool> BonusGameplayFrozen;
    static Event<> InstantWinMechanicsClear;
    static Event<Handle<CharacterModel>> CharacterSelected;
    static Event<Handle<CharacterModel>> CharacterLevelChanged;
    static Event<Handle<CharacterModel>> CharacterCardCountChanged;
    static Event<> CharacterPowersDiscovered;
    static Event<Handle<SkinModel>, Handle<SkinOutfitData>> CharacterOutfitSelected;
    static Event<Handle<CharacterModel>> GameStarted;
    // Character, painted percentage, mode. The percentage is an int, so a value such as 45.7 would
    // arrive as 45.
    static Event<Handle<CharacterModel>, int, GameMode> GameEnded;
    static Event<Handle<CharacterModel>> CountryComplete;
    // True when the paint is an enemy's; PaintLeft uses its flag the same way.
    static Event<bool> PaintEntered;
    static Event<bool> PaintLeft;
    // The character comes first here and in PaintStolen, PowersActivated and OpponentKilled, while
    // the Fire methods of these four take it last.
    static Event<Handle<CharacterModel>, float> PaintGained;
    static Event<Handle<CharacterModel>, float> PaintStolen;
    // Separate from PumpTowerUsed, although both are raised by a method called FireTowerUsed.
    static Event<Handle<CharacterModel>> TowerUsed;
    static Event<Handle<CharacterModel>, int> PowersActivated;
    static Event<Handle<CharacterModel>, bool> OpponentKilled;
    static Event<> LegacyChestOpened;
    // The string is the payload argument, and the bool tells whether the chest was paid for.
    static Event<ChestType, std::string, bool> CharacterChestOpened;
    static Event<Handle<CharacterModel>, int> CardsGained;
    static Event<> BestScoreImproved;
    static Event<> UnlockedSkinCountChanged;
    static Event<int> CoreMatchFinished;
    static Event<> PlaygroundRegenerated;
    static Event<> TeamBattlePlaygroundRegenerated;
    // A float, so fractions of a percent survive, unlike in CoreMatchFinished and GameEnded.
    static Event<float> LocalPlayerLoopClosed;
    // Item first, then the player who used it; PumpTowerPulse has the same order.
    static Event<Handle<ColorPumpItemBase>, Handle<IPlayer>> PumpTowerUsed;
    static Event<Handle<ColorPumpItemBase>> PumpTowerFinished;
    static Event<Handle<ColorPumpItemBase>, Handle<IPlayer>> PumpTowerPulse;
    static Event<> ChapterFtaReached;
    static Event<UIPrewarmReport> UIPrewarmCompleted;

    static void FireCollectToWinPickupCollected();
    static void FireGameStartedAllModes(GameMode mode);
    static void FireGameFinishedAllModes(GameMode mode);
    static void FirePostGameFinishedAllModes(GameMode mode);
    static void FireGamePausedResumedAllModes(bool isPaused);
    static void FireRevivePopupOpened(GameMode mode);
    static void FireReviveSuccess(GameMode mode);
    static void FireGameLoaded();
    static void FireGameModeLoaded(const Handle<IGameModeController>& controller);
    static void FireProfileClick();
    static void FireSettingsClick();
    static void FireLocalPlayerKilled(const Handle<IPlayer>& killer, const Handle<IPlayer>& localPlayer);
    static void FireLocalPlayerKilledOtherPlayer(const Handle<IPlayer>& victim);
    static void FireKillAchieved(const Handle<IPlayer>& killer, const Handle<IPlayer>& victim, DeathReason reason);
    static void FireBotDied(const Handle<IPlayer>& bot);
    static void FireNewKingSet(const Handle<IPlayer>& player);
    static void FireBreakTimePopUp(bool opened);
    static void FireOnBonusGameGameplayStartEnd(bool isStarting);
    static void FireOnBonusGameFreeze(bool frozen);
    static void FireInstantWinMechanicsClear();
    static void FireCharacterSelected(const Handle<CharacterModel>& character);
    static void FireCharacterLevelChanged(const Handle<CharacterModel>& character);
    static void FireCharacterCardCountChanged(const Handle<CharacterModel>& character);
    static void FireCharacterPowersDiscovered();
    static void FireCharacterOutfitSelected(const Handle<SkinModel>& skin, const Handle<SkinOutfitData>& outfit);
    static void FireGameStarted(const Handle<CharacterModel>& currentCharacter);
    static void FireGameEnded(const Handle<CharacterModel>& currentCharacter, int paintedPercent, GameMode mode);
    static void FireCountryComplete(const Handle<CharacterModel>& currentCharacter);
    static void FirePaintEntered(bool enemyPaint);
    static void FirePaintLeft(bool enemyPaint);
    static void FirePaintGained(float amount, const Handle<CharacterModel>& currentCharacter);
    static void FirePaintStolen(float amount, const Handle<CharacterModel>& currentCharacter);
    // The overloads are told apart by argument count: one argument raises TowerUsed, two raise
    // PumpTowerUsed. Code that takes the address of FireTowerUsed has to state which signature it
    // wants.
    static void FireTowerUsed(const Handle<CharacterModel>& currentCharacter);
    static void FirePowersActivated(int powerCount, const Handle<CharacterModel>& currentCharacter);
    static void FireOpponentKilled(bool opponentWasKing, const Handle<CharacterModel>& currentCharacter);
    static void FireLegacyChestOpened();
    static void FireCharacterChestOpened(ChestType chestType, const std::string& payload, bool isPaid);
    static void FireCardsGained(const Handle<CharacterModel>& character, int cardsAmount);
    static void FireBestScoreImproved();
    static void FireUnlockedSkinCountChanged();
    static void FireCoreMatchFinished(int completedPercentage);
    static void FirePlaygroundRegenerated();
    static void FireTeamBattlePlaygroundRegenerated();
    static void FireLocalPlayerLoopClosed(float percent);
    static void FireTowerUsed(const Handle<ColorPumpItemBase>& pumpItem, const Handle<IPlayer>& user);
    static void FireTowerFinished(const Handle<ColorPumpItemBase>& pumpItem);
    static void FirePumpTowerPulse(const Handle<ColorPumpItemBase>& tower, const Handle<IPlayer>& player);
    static void FireChapterFtaReached();
    static void FireUIPrewarmCompleted(const UIPrewarmReport& report);

    // Being static, the events outlive each scene, so a scene change alone does not clear them.
    static void ResetAllEvents();
};

} // namespace Corvel
