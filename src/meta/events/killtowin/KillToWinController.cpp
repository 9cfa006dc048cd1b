/*
 * Runs a race in which the local player, at index 0 of _players, and generated opponents collect
 * kills towards a target. Opponents advance by random draws when the player's own kills are
 * registered. A new event instance generates and saves the race, a restart loads it from
 * VandorStorage, and InitializeEvent prepares prizes, the home button and subscriptions in both
 * cases. When the event expires, the result screen opens at once or is requested for later, and
 * FinishEvent closes the race. The stored active flag, the instance ids and the in-memory flags
 * together decide which of these steps may still run.
 */
#include "meta/events/killtowin/KillToWinController.h"

#include "characters/CharactersUtils.h"
#include "chests/PowersChestController.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "economy/EconomyController.h"
#include "engine/art/Art.h"
#include "engine/data/FormatText.h"
#include "engine/math/Random.h"
#include "features/FeatureManager.h"
#include "meta/events/EventsDebugController.h"
#include "meta/events/killtowin/KillToWinConfig.h"
#include "meta/events/killtowin/KillToWinScreenView.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/events/EventButtonView.h"
#include "meta/world/ProfileController.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"

#include <algorithm>
#include <ranges>

namespace Corvel {

namespace {

constexpr std::string_view ActiveKey = "KILL_TO_WIN_ACTIVE";
constexpr std::string_view CurrentInstanceKey = "KILL_TO_WIN_CURRENT_INSTANCE";
constexpr std::string_view LastEndedKey = "KILL_TO_WIN_LAST_ENDED";
constexpr std::string_view RequestOpenKey = "KILL_TO_WIN_REQUESTOPEN";
constexpr std::string_view AlreadyOpenedKey = "KILL_TO_WIN_ALREADY_OPENED";

constexpr Color ButtonFace = Color::Hex(0xFF6161);
constexpr Color ButtonShade = Color::Hex(0xC93A47);

constexpr std::array<uint32_t, 14> OpponentColors = {0x3EA8FB, 0xB7B7B7, 0x383838, 0xAFE635, 0x0074A6,
                                                     0xF08A0C, 0xFC4A3C, 0xFF88A5, 0xE069DB, 0xE54C99,
                                                     0x9B37E4, 0x008B55, 0x33CCCC, 0x3BD275};

// RacerKey("KILLS", 2) gives KILL_TO_WIN_PLAYER_KILLS_2. Saved races are found by these names, so
// changing the pattern loses them.
std::string RacerKey(std::string_view name, int id) {
    return "KILL_TO_WIN_PLAYER_" + std::string(name) + "_" + std::to_string(id);
}

std::string PrizeKey(std::string_view name, int place) {
    return "KILL_TO_WIN_PRIZE_" + std::string(name) + "_" + std::to_string(place);
}

// Channels are clamped to 0..1 before they become hex digits. LoadPlayer parses this text back
// into a colour.
std::string ColorText(Color color) {
    const auto clamp = [](float channel) { return std::clamp(channel, 0.f, 1.f); };
    return "#" + Color{clamp(color.r), clamp(color.g), clamp(color.b), clamp(color.a)}.ToHex(/*withAlpha=*/true);
}

// Returns pointers into the given array, highest count first. Equal counts are ordered by the
// lower finished value, and a full tie keeps array order, which puts the local player ahead. The
// order is a snapshot and has to be taken again after counts change.
std::vector<KillToWinPlayerModel*> Sorted(std::array<KillToWinPlayerModel, KillToWinController::RacerCount>& players,
                                          int KillToWinPlayerModel::* count) {
    std::vector<KillToWinPlayerModel*> sorted;
    for (KillToWinPlayerModel& player : players) {
        sorted.push_back(&player);
    }
    std::ranges::stable_sort(sorted, [count](const KillToWinPlayerModel* a, const KillToWinPlayerModel* b) {
        if (a->*count != b->*count) {
            return a->*count > b->*count;
        }
        return a->finished < b->finished;
    });
    return sorted;
}

} // namespace

const KillToWinConfig& KillToWinController::Config() {
    return FeatureManager::Configuration().KillToWin.Config();
}

void KillToWinController::OnServiceInitialize() {
    EventBus::CharacterPowersDiscovered.Subscribe(this, &KillToWinController::OnCharacterPowersDiscovered);
    // A race that ran out while its screen could not show, and was not finished before the game was quit, still
    // owes the player the prize of their place: its screen opens completed, as it would have.
    _completed = VandorStorage::GetInt(ActiveKey) == 1 && VandorStorage::GetInt(LastEndedKey) == CurrentInstance();
    // A race whose instance has already ended is not set up here; Show does that when its screen
    // is opened.
    if (IsActive() && VandorStorage::GetInt(LastEndedKey) != CurrentInstance()) {
        InitializeEvent();
    }
}

void KillToWinController::OnDispose() {
    EventBus::CharacterPowersDiscovered.Unsubscribe(this, &KillToWinController::OnCharacterPowersDiscovered);
    if (const auto ui = ServiceController::TryGet<UIController>()) {
        ui->ScreenOpened.Unsubscribe(this, &KillToWinController::OnScreenOpened);
    }
    _homeButton->Dispose();
}

void KillToWinController::OnCharacterPowersDiscovered() {
    if (IsActive()) {
        // LoadPrize asks whether a character chest can be used, and a discovery may change the
        // answer.
        ReloadPrizes();
    }
}

bool KillToWinController::IsEnabled() const {
    const auto debug = ServiceController::TryGet<EventsDebugController>();
    return debug && debug->IsEnabledAndFtaReached(Config());
}

// The stored flag stays set after the event window closes, until FinishEvent clears it, so the
// schedule is checked as well.
bool KillToWinController::IsActive() const {
    return VandorStorage::GetInt(ActiveKey) == 1 && IsEnabled() && EventsController::IsEventActive(EventId::KillToWin);
}

void KillToWinController::SetActive(bool isActive) {
    VandorStorage::SetInt(ActiveKey, isActive ? 1 : 0);
}

bool KillToWinController::AutoOpenRequested() const {
    // This asks for IsEnabled and not IsActive, so a race that has run out can still show its
    // result.
    return VandorStorage::GetInt(RequestOpenKey) == 1 && IsEnabled();
}

void KillToWinController::SetAutoOpenRequested(bool requested) {
    VandorStorage::SetInt(RequestOpenKey, requested ? 1 : 0);
}

// True once RequestOpen has run for this race, whether or not the screen has been shown since.
bool KillToWinController::InitialOpen() {
    return VandorStorage::GetInt(AlreadyOpenedKey) == 1;
}

int KillToWinController::CurrentInstance() {
    return VandorStorage::GetInt(CurrentInstanceKey);
}

DateTime KillToWinController::EndDate() const {
    return EventsController::GetLastEventEndDate(EventId::KillToWin);
}

void KillToWinController::OnEventStarted(int eventInstanceId) {
    // Being told again about the instance already stored must not replace the saved race with a
    // new one.
    if (eventInstanceId == CurrentInstance()) {
        return;
    }
    VandorStorage::SetInt(CurrentInstanceKey, eventInstanceId);
    Activate();
}

void KillToWinController::Activate() {
    // Cleared so that InitializeEvent runs again for the new race. GenerateRace has to come before
    // it, because otherwise InitializeEvent could load the previous racers from storage.
    _isEventInitialized = false;
    SetActive(true);
    _completed = false;
    SetAutoOpenRequested(false);
    GenerateRace();
    InitializeEvent();
}

void KillToWinController::GenerateRace() {
    _players[0] = {.playerId = 0, .color = LocalPlayerColor(), .pictureId = KillToWinPlayerModel::OwnPicture};
    // All opponents are reset before the first picture is drawn, so pictures from the last race do
    // not count as taken.
    for (int index = 1; index < RacerCount; ++index) {
        _players[index] = {.playerId = index};
    }
    for (int index = 1; index < RacerCount; ++index) {
        KillToWinPlayerModel& racer = _players[index];
        racer.pictureId = DrawUniquePictureId(index);
        // An opponent starts with one draw, so with the default values it begins at 0 to 3 kills.
        racer.killCount = DrawRigValue();
        racer.pseudoKillCount = racer.killCount;
        // The 14 must match the size of OpponentColors. Colours are drawn independently, so two
        // opponents may share one.
        racer.color = Color::Hex(OpponentColors[static_cast<std::size_t>(Random::Range(0, 14))]);
    }
    _isPlayersInitialized = true;
    for (const KillToWinPlayerModel& racer : _players) {
        SavePlayer(racer);
    }
    for (int place = 0; place < PrizeCount; ++place) {
        _prizes[place] = GeneratePrize(TapOf(place));
        SavePrize(_prizes[place], place);
    }
}

int KillToWinController::DrawUniquePictureId(int index) const {
    const auto profiles = ServiceController::TryGet<ProfileController>();
    if (!profiles) {
        // LoadPlayer draws again when it finds 0 but keeps -1, so this result stays once it has
        // been saved.
        return -1;
    }
    if (index == 1) {
        return profiles->GetRandomProfilePictureId();
    }
    std::vector<int> inUse;
    for (const KillToWinPlayerModel& racer : _players) {
        if (racer.playerId != index && racer.pictureId != 0) {
            inUse.push_back(racer.pictureId);
        }
    }
    return profiles->GetRandomUniqueProfilePictureId(inUse);
}

// Picks one entry of the list, so a repeated entry is more likely. With the default 0, 0, 0, 0, 1,
// 1, 2, 3, half the draws give nothing and the average is 7 / 8 = 0.875 kills. An empty list keeps
// opponents where they are.
int KillToWinController::DrawRigValue() const {
    const auto& values = Config().RigValues;
    if (values.empty()) {
        return 0;
    }
    return values[static_cast<std::size_t>(Random::Range(0, static_cast<int>(values.size())))];
}

Color KillToWinController::LocalPlayerColor() const {
    const auto skins = ServiceController::TryGet<SkinController>();
    const Handle<SkinModel> skin = skins ? skins->GetCurrentSkin() : nullptr;
    return skin ? skin->ZoneColor() : Colors::White;
}

const std::string& KillToWinController::TapOf(int place) const {
    const KillToWinConfig& config = Config();
    return place == 0 ? config.FirstTap : place == 1 ? config.SecondTap : config.ThirdTap;
}

// Turns a tap into the prize stored for a new race. A chest leaves the prize empty here, because
// LoadPrize works it out from the tap each time and SavePrize does not store it. A skin is drawn
// with the current one excluded, and its id is empty when none is found.
KillToWinPrizeModel KillToWinController::GeneratePrize(const std::string& tap) const {
    KillToWinPrizeModel prize;
    const CurrencyAmount amount = ServiceController::Get<EconomyController>()->GetTap(tap);
    if (amount.IsSkin()) {
        const std::string current = ServiceController::Get<SkinController>()->GetCurrentSkin()->Id();
        const std::array excluded{current};
        const Handle<SkinModel> skin = ServiceController::Get<SkinController>()->GetRandomSkin(
            {.Epic = true, .Rare = true, .Unlocked = true, .Special = true, .NonShop = true, .Ids = excluded});
        prize.skin = skin ? skin->Id() : std::string();
    } else if (amount.Currency == Currency::CO) {
        prize.coins = static_cast<int>(amount.Quantity);
    } else if (amount.Currency == Currency::GE) {
        prize.gems = static_cast<int>(amount.Quantity);
    }
    return prize;
}

// Resolves a place's prize from the current configuration; the skin id is the one part taken from
// storage. A chest that cannot be used is replaced by its fallback currency before the kinds are
// told apart.
KillToWinPrizeModel KillToWinController::LoadPrize(int place) const {
    KillToWinPrizeModel prize{.skin = VandorStorage::GetString(PrizeKey("SKIN", place))};
    CurrencyAmount amount = ServiceController::Get<EconomyController>()->GetTap(TapOf(place));
    if (amount.IsChest() && !CharactersUtils::CanUseCharacterChestCurrency(amount.GetChestType())) {
        amount = ServiceController::Get<PowersChestController>()->GetChestFallbackCurrency(amount.GetChestType());
    }
    if (amount.IsChest()) {
        return {.chestType = amount.GetChestType()};
    }
    if (amount.Currency == Currency::GE) {
        prize.gems = static_cast<int>(amount.Quantity);
    } else if (amount.Currency == Currency::CO) {
        prize.coins = static_cast<int>(amount.Quantity);
    } else if (amount.IsSkin()) {
        const auto skins = ServiceController::Get<SkinController>();
        const Handle<SkinModel> stored = prize.skin.empty() ? nullptr : skins->TryGetSkinById(prize.skin);
        // The stored skin is kept while it exists and is still locked. Once the player has
        // unlocked it, another locked one is drawn, and the save below makes that choice last.
        if (!stored || !stored->IsLocked()) {
            const Handle<SkinModel> skin = skins->GetRandomSkinByToken(amount.Currency, /*excludeUnlockedSkins=*/true);
            prize.skin = skin ? skin->Id() : std::string();
        }
    }
    SavePrize(prize, place);
    return prize;
}

void KillToWinController::SavePrize(const KillToWinPrizeModel& prize, int place) const {
    VandorStorage::SetInt(PrizeKey("COINS", place), prize.coins);
    VandorStorage::SetInt(PrizeKey("GEMS", place), prize.gems);
    VandorStorage::SetString(PrizeKey("SKIN", place), prize.skin);
}

void KillToWinController::ReloadPrizes() {
    for (int place = 0; place < PrizeCount; ++place) {
        _prizes[place] = LoadPrize(place);
    }
}

// Does nothing when repeated, so several paths can call it. Activate and ClearAndReset lower the
// flag to let it run again.
void KillToWinController::InitializeEvent() {
    if (_isEventInitialized) {
        return;
    }
    if (!_isPlayersInitialized) {
        LoadPlayers();
    }
    ReloadPrizes();
    if (const auto ui = ServiceController::TryGet<UIController>()) {
        // Activate can bring a second run in the same session, and removing the handler first
        // keeps it from being subscribed twice.
        ui->ScreenOpened.Unsubscribe(this, &KillToWinController::OnScreenOpened);
        ui->ScreenOpened.Subscribe(this, &KillToWinController::OnScreenOpened);
    }
    _showHomeButton = true;
    RefreshHomeButton();
    VandorDebugger::TryAdd(this, "Event: Kill To Win", 0);
    _isEventInitialized = true;
}

void KillToWinController::LoadPlayers() {
    for (int index = 0; index < RacerCount; ++index) {
        _players[index] = LoadPlayer(index);
    }
    _isPlayersInitialized = true;
}

// Rebuilds one racer from storage. The pseudo count is not saved and starts equal to the real one.
// The local player's colour and picture are set afresh, so a changed skin shows, while an
// opponent's missing or unreadable colour becomes white.
KillToWinPlayerModel KillToWinController::LoadPlayer(int index) const {
    KillToWinPlayerModel racer{.playerId = index};
    racer.pictureId = VandorStorage::GetInt(RacerKey("PICTURE_ID", index));
    if (racer.pictureId == 0) {
        racer.pictureId = DrawUniquePictureId(index);
    }
    racer.killCount = VandorStorage::GetInt(RacerKey("KILLS", index));
    racer.pseudoKillCount = racer.killCount;
    racer.finished = VandorStorage::GetInt(RacerKey("FINISHED", index));
    if (index == 0) {
        racer.color = LocalPlayerColor();
        racer.pictureId = KillToWinPlayerModel::OwnPicture;
    } else {
        racer.color =
            Color::Parse(VandorStorage::GetString(RacerKey("COLOR", index), "#FFFFFF")).value_or(Colors::White);
    }
    return racer;
}

void KillToWinController::SavePlayer(const KillToWinPlayerModel& player) const {
    VandorStorage::SetInt(RacerKey("KILLS", player.playerId), player.killCount);
    VandorStorage::SetInt(RacerKey("PICTURE_ID", player.playerId), player.pictureId);
    VandorStorage::SetInt(RacerKey("FINISHED", player.playerId), player.finished);
    VandorStorage::SetString(RacerKey("COLOR", player.playerId), ColorText(player.color));
}

std::vector<KillToWinPlayerModel*> KillToWinController::SortedPlayersByRealKills() {
    return Sorted(_players, &KillToWinPlayerModel::killCount);
}

std::vector<KillToWinPlayerModel*> KillToWinController::SortedPlayersByPseudoKills() {
    return Sorted(_players, &KillToWinPlayerModel::pseudoKillCount);
}

// Counts from 1: two racers ahead of the player give 3.
int KillToWinController::LocalPlayerRank() {
    const auto sorted = SortedPlayersByRealKills();
    const auto found = std::ranges::find_if(sorted, [](const auto* player) { return player->IsLocalPlayer(); });
    return static_cast<int>(found - sorted.begin()) + 1;
}

// Records the racer's place, counted from 0, at the moment it reaches the target. The first racer
// to reach 100 while the others are below it gets 0. The count must already be updated, since the
// place is read from the sorted list.
void KillToWinController::FinishRacer(KillToWinPlayerModel& racer) {
    const auto sorted = SortedPlayersByRealKills();
    racer.finished = static_cast<int>(std::ranges::find(sorted, &racer) - sorted.begin());
    RequestOpen();
    SavePlayer(racer);
}

// Adds one kill for the player and then lets the opponents draw theirs. Nothing happens once the
// player has reached the target, so the opponents stop as well.
void KillToWinController::RegisterKill() {
    if (!IsActive() || !_isPlayersInitialized) {
        return;
    }
    const int target = Config().Kills;
    KillToWinPlayerModel& player = _players[0];
    if (player.killCount >= target) {
        return;
    }
    // The first kill of a race asks for the screen to open, and RequestOpen sets the key that
    // keeps later kills from asking for this reason.
    if (!InitialOpen()) {
        RequestOpen();
    }
    player.killCount = std::max(0, std::min(player.killCount + 1, target));
    // The player is checked before the opponents move, so an opponent cannot overtake on the
    // player's final kill.
    if (player.killCount >= target) {
        FinishRacer(player);
        return;
    }
    SavePlayer(player);
    for (int index = 1; index < RacerCount; ++index) {
        KillToWinPlayerModel& opponent = _players[index];
        if (opponent.HasFinished()) {
            continue;
        }
        opponent.killCount = std::clamp(opponent.killCount + DrawRigValue(), 0, target);
        // One call finishes no more than one racer. An opponent at 99 that draws 3 is held at 100
        // and finished, and the opponents after it get no draw for this kill.
        if (opponent.killCount >= target) {
            FinishRacer(opponent);
            return;
        }
        SavePlayer(opponent);
    }
}

// Kills are registered one at a time so that opponents draw for each of them. Any beyond the
// target have no effect.
void KillToWinController::RegisterKills(int count) {
    for (int kill = 0; kill < count; ++kill) {
        RegisterKill();
    }
}

bool KillToWinController::CheckAndShow() {
    if (!AutoOpenRequested()) {
        return false;
    }
    Show();
    return true;
}

void KillToWinController::Show() {
    // After a restart an ended race has not been set up yet, so its players and prizes are loaded
    // before the screen opens.
    InitializeEvent();
    SetAutoOpenRequested(false);
    OpenScreen(_completed);
}

void KillToWinController::OpenScreen(bool isCompleted) {
    ReloadPrizes();
    ServiceController::Get<UIController>()
        ->OpenScreen<KillToWinScreenView>(LifetimeToken(), KillToWinScreenData{.IsCompleted = isCompleted},
                                          {.Origin = UINavigationOrigin::Neutral})
        .Forget();
}

// Sets a stored request, which CheckAndShow picks up later and which survives a restart.
void KillToWinController::RequestOpen() {
    SetAutoOpenRequested(true);
    VandorStorage::SetInt(AlreadyOpenedKey, 1);
}

// Handles the end of an instance once; a repeat is recognised by the stored id. InitializeEvent
// comes before the kill check so that the count is read from loaded racers. A player without a
// kill gets no result screen, and the race is simply closed.
void KillToWinController::OnEventExpired(int eventInstanceId) {
    if (eventInstanceId == VandorStorage::GetInt(LastEndedKey)) {
        return;
    }
    _completed = true;
    VandorStorage::SetInt(LastEndedKey, eventInstanceId);
    InitializeEvent();
    if (_players[0].killCount < 1) {
        FinishEvent();
        return;
    }
    const auto ui = ServiceController::Get<UIController>();
    const Handle<UIScreenView> screen = ui->CurrentScreen();
    // The result opens at once over the home screen or the race's own screen. Elsewhere, or with
    // no screen at all, it is left as a request.
    const bool canShowNow = screen && (screen.As<KillToWinScreenView>() || screen.As<HomeScreenView>());
    if (!canShowNow) {
        RequestOpen();
        return;
    }
    ui->CloseCurrentPopup();
    OpenScreen(/*isCompleted=*/true);
}

void KillToWinController::FinishEvent() {
    VandorStorage::SetInt(AlreadyOpenedKey, 0);
    SetAutoOpenRequested(false);
    VandorStorage::SetInt(LastEndedKey, EventsController::GetLastEventInstanceId(EventId::KillToWin));
    _showHomeButton = false;
    RefreshHomeButton();
    SetActive(false);
}

// RegisterKill moves the real counts and leaves the pseudo counts behind. After this call both
// sort orders agree again.
void KillToWinController::SyncPseudoKillCounts() {
    for (KillToWinPlayerModel& racer : _players) {
        racer.pseudoKillCount = racer.killCount;
    }
}

void KillToWinController::BindHomeButton(const Handle<EventButtonView>& button) {
    if (_homeButton->Bind(button, [this] { Show(); })) {
        RefreshHomeButton();
    }
}

void KillToWinController::UnbindHomeButton(const Handle<EventButtonView>& button) {
    _homeButton->Unbind(button);
}

void KillToWinController::RefreshHomeButton() {
    const Handle<EventButtonView> button = _homeButton->Refresh(_showHomeButton, EndDate());
    // With no button to show there is nothing to dress; BindHomeButton refreshes again when one is
    // bound.
    if (!button) {
        return;
    }
    button->SetIcon(Art::Get("swords"), /*isCharacter=*/false);
    button->SetBackgroundColor(ButtonFace, ButtonShade);
    UpdateButtonView();
}

void KillToWinController::UpdateButtonView() {
    const Handle<EventButtonView>& button = _homeButton->View();
    if (!button || !_isPlayersInitialized) {
        return;
    }
    button->SetBadgeText(FormatText("{0}", LocalPlayerRank()), /*activeBadge=*/true);
    // The fill is the player's share of the target: 40 kills of 100 give 0.4. The lower bound of 1
    // avoids dividing by zero when the target is 0.
    button->SetFill(static_cast<float>(_players[0].killCount) / static_cast<float>(std::max(1, Config().Kills)));
}

void KillToWinController::OnScreenOpened(const Handle<UIScreenView>& screen) {
    if (!screen.As<HomeScreenView>() || !IsActive()) {
        return;
    }
    if (!_isPlayersInitialized) {
        LoadPlayers();
    }
    UpdateButtonView();
}

// Forgets which instance was running or ended, in storage and in memory. The racers' and prizes'
// own entries stay until GenerateRace overwrites them.
void KillToWinController::ClearAndReset() {
    for (const std::string_view key : {LastEndedKey, ActiveKey, AlreadyOpenedKey, CurrentInstanceKey}) {
        VandorStorage::DeleteKey(key);
    }
    SetAutoOpenRequested(false);
    SetActive(false);
    _isPlayersInitialized = false;
    _isEventInitialized = false;
    _completed = false;
    VandorStorage::Save();
}

// Sets counts in racer order, the player first, so the list must not be longer than RacerCount.
// The closing RegisterKill then applies the usual rules. With 91, 100, 99 and a target of 100, the
// player moves to 92, racer 1 finishes if it had not before, and racer 2 stays at 99.
void KillToWinController::SetKillsForDebug(std::initializer_list<int> kills) {
    if (!_isPlayersInitialized) {
        return;
    }
    int index = 0;
    for (const int count : kills) {
        _players[index].killCount = count;
        SavePlayer(_players[index]);
        ++index;
    }
    RegisterKill();
}

void KillToWinController::DrawDebuggerMenu(FieldGroup& group) {
    group.ButtonField("Add 1 Kill", [this] { RegisterKill(); });
    group.ButtonField("Add 10 Kills", [this] { RegisterKills(10); });
    group.ButtonField("Chance for 1st place", [this] { SetKillsForDebug({92, 72, 61, 52, 31, 16}); });
    group.ButtonField("Chance for 2nd place", [this] { SetKillsForDebug({91, 100, 61, 52, 31, 16}); });
    group.ButtonField("Chance for 3rd place", [this] { SetKillsForDebug({91, 100, 99, 52, 31, 16}); });
    group.ButtonField("Let opponents win", [this] { SetKillsForDebug({20, 100, 90, 81, 31, 16}); });
}

} // namespace Corvel
