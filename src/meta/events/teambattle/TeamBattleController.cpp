/*
 * Runs the team battle around the match itself: its stored state, the home button, the made-up
 * team scores, the opening of its screen and the prize. Team, seed, score and the battle to redeem
 * live in storage and outlast a restart, while the static flags last for one run. Coming home
 * leads through CheckAndShow, which marks a played battle for its prize and then shows the win
 * screen, the battle's screen or just the button. OpenScreen loads the team model before the
 * screen, and RedeemPrize clears the stored state before it pays.
 */
#include "meta/events/teambattle/TeamBattleController.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "chests/ChestsController.h"
#include "chests/PowersChestController.h"
#include "core/assets/AssetLoadExtensions.h"
#include "core/camera/MainCameraController.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/signals/GameMode.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "economy/CurrenciesController.h"
#include "economy/EconomyController.h"
#include "economy/header/HeaderView.h"
#include "engine/assets/Assets.h"
#include "engine/data/FormatText.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Engine.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/adaptive/AdaptiveBotsManager.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/events/teambattle/TeamBattleConfig.h"
#include "meta/events/teambattle/TeamBattleScreenViewV2.h"
#include "meta/events/teambattle/TeamBattleTeamModel.h"
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"
#include "meta/home/HomeController.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/events/EventButtonView.h"
#include "meta/missions/MissionProgressController.h"
#include "online/party/VovedAdezidConfig.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"
#include "utils/lighting/LightController.h"

#include <algorithm>

namespace Corvel {

namespace {

// Names under which players' progress is stored: renaming one makes its value read as the default
// again.
constexpr std::string_view TeamKey = "TeamBattle.Team";
constexpr std::string_view SeedKey = "TeamBattle.Seed";
constexpr std::string_view MatchesPlayedKey = "TeamBattle.MatchesPlayed";
constexpr std::string_view ScoreKey = "TeamBattle.LocalPlayerScore";
constexpr std::string_view RedeemKey = "TeamBattle.LastEventToRedeem";
// Seconds between the redeeming and the next step, be it the chest's opening or the way home.
constexpr float CloseDelay = 1.f;
constexpr float HeaderSeconds = 0.2f;

// The character to name in the game's signals, or null when the current skin is not a character
// power skin or a service is absent.
Handle<CharacterModel> CharacterForSignals() {
    const auto skins = ServiceController::TryGet<SkinController>();
    const auto characters = ServiceController::TryGet<CharactersManager>();
    const Handle<SkinModel> skin = skins ? skins->GetCurrentSkin() : nullptr;
    if (!skin || !skin->IsCharacterPowerSkin() || !characters) {
        return nullptr;
    }
    return characters->GetSelectedCharacter();
}

} // namespace

std::string TeamBattleData::ToString() const {
    return FormatText("BlueLivePlayers:{0} RedLivePlayers:{1} BlueScore:{2} RedScore:{3}", BlueLivePlayers,
                      RedLivePlayers, TheirScore, OurScore);
}

const TeamBattleConfig& TeamBattleController::Config() {
    return FeatureManager::Configuration().TeamBattle.Config();
}

int TeamBattleController::Team() {
    return VandorStorage::GetInt(TeamKey);
}

void TeamBattleController::SetTeam(int team) {
    VandorStorage::SetInt(TeamKey, team);
}

int TeamBattleController::Seed() {
    return VandorStorage::GetInt(SeedKey);
}

void TeamBattleController::SetSeed(int seed) {
    VandorStorage::SetInt(SeedKey, seed);
}

// Counts from one: the default here matches what ResetState writes.
int TeamBattleController::MatchesPlayed() {
    return VandorStorage::GetInt(MatchesPlayedKey, 1);
}

void TeamBattleController::SetMatchesPlayed(int count) {
    VandorStorage::SetInt(MatchesPlayedKey, count);
}

int TeamBattleController::LocalPlayerScore() {
    return VandorStorage::GetInt(ScoreKey);
}

void TeamBattleController::SetLocalPlayerScore(int score) {
    VandorStorage::SetInt(ScoreKey, score);
}

// The instance id of the battle whose prize is still owed; 0 means that none is.
int TeamBattleController::LastEventToRedeem() {
    return VandorStorage::GetInt(RedeemKey);
}

void TeamBattleController::SetLastEventToRedeem(int instanceId) {
    VandorStorage::SetInt(RedeemKey, instanceId);
}

// The curves run over the battle's window, from 0 at its start to 1 at its end. The score curves
// give the share of the final score reached by then, and the other two the share of LivePlayers.
TeamBattleController::TeamBattleController()
    : _winningScoreCurve(AnimationCurve::Smooth({{0.f, 0.f}, {0.35f, 0.3f}, {0.75f, 0.72f}, {1.f, 1.f}})),
      _losingScoreCurve(AnimationCurve::Smooth({{0.f, 0.f}, {0.4f, 0.36f}, {0.8f, 0.75f}, {1.f, 1.f}})),
      _redLivePlayersCurve(AnimationCurve::Smooth({{0.f, 0.35f}, {0.3f, 0.62f}, {0.7f, 0.55f}, {1.f, 0.4f}})),
      _blueLivePlayersCurve(AnimationCurve::Smooth({{0.f, 0.4f}, {0.35f, 0.58f}, {0.75f, 0.6f}, {1.f, 0.38f}})) {
    // The flags last for a run of the game, and a restart inside the process is a new run.
    Engine::AtShutdown([] {
        JustPlayed = false;
        WonLastMatch = false;
        Redeem = false;
        ChoiceLeft = false;
    });
}

void TeamBattleController::OnDispose() {
    _homeButton->Dispose();
    ReleaseModel();
}

// The battle is held back only when both hold: the setting is on and the party mode feature is
// enabled.
bool TeamBattleController::TryStartEvent() {
    return !(Config().DisabledByPartyMode && FeatureManager::Configuration().VovedAdezid.IsEnabled());
}

void TeamBattleController::OnEventStarted(int) {
    // A team with a score may belong to an earlier battle whose prize is not yet taken. A reset
    // would erase the team and the id that BattlePrizeToRedeem needs.
    if (Team() != NoTeam && LocalPlayerScore() > 0) {
        return;
    }
    ResetState(/*keepSeed=*/false);
    JustPlayed = false;
    WonLastMatch = false;
    Redeem = false;
}

// Ends with no team, no score and nothing to redeem. With the seed kept, GenerateTeamBattleData
// still draws the same final scores afterwards.
void TeamBattleController::ResetState(bool keepSeed) {
    SetTeam(NoTeam);
    if (!keepSeed) {
        SetSeed(0);
    }
    SetLocalPlayerScore(0);
    SetMatchesPlayed(1);
    SetLastEventToRedeem(0);
}

// The win screen interrupts the player only on the home or battle screen and outside chapter mode.
// Elsewhere the prize stays stored until CheckAndShow finds it. The home button goes away in
// either case.
void TeamBattleController::OnEventExpired(int) {
    const auto ui = ServiceController::TryGet<UIController>();
    const Handle<UIScreenView> screen = ui ? ui->CurrentScreen() : nullptr;
    const bool onItsScreens = screen && (screen.As<TeamBattleScreenViewV2>() || screen.As<HomeScreenView>());
    if (onItsScreens && BattlePrizeToRedeem() && ChaptersController::CurrentMode() != ProgressionMode::Chapter) {
        ui->CloseCurrentPopup();
        TryShowWinScreen();
    }
    _showHomeButton = false;
    RefreshHomeButton();
}

void TeamBattleController::BindHomeButton(const Handle<EventButtonView>& button) {
    if (_homeButton->Bind(button, [this] { ShowMainPanel(); })) {
        // Refreshes only after a successful Bind, so the button gets its colour, icon and end date
        // at once.
        RefreshHomeButton();
    }
}

void TeamBattleController::UnbindHomeButton(const Handle<EventButtonView>& button) {
    _homeButton->Unbind(button);
}

Handle<IPlayer> TeamBattleController::LocalPlayer() const {
    const auto zones = ServiceController::TryGet<TeamBattleZoneManager>();
    return zones ? Handle<IPlayer>(zones->GetPlayer()) : nullptr;
}

float TeamBattleController::MatchDurationInSeconds() const {
    const auto arena = ServiceController::TryGet<TeamBattleGameplay>();
    return arena ? arena->MatchDurationInSeconds : 0.f;
}

DateTime TeamBattleController::EndDate() const {
    return EventsController::GetLastEventEndDate(EventId::TeamBattle);
}

// Zero also stands for a registry that is absent or not yet initialized, not just for a battle
// that is over.
TimeSpan TeamBattleController::MissingTime() const {
    const auto registry = ServiceController::TryGet<EventsController>();
    if (!registry || !registry->IsInitialized()) {
        return TimeSpan::Zero();
    }
    return registry->GetEventMissingTime(EventId::TeamBattle);
}

bool TeamBattleController::IsBattleInProgress() {
    return EventsController::IsEventActive(EventId::TeamBattle);
}

// A battle can be redeemed once it is over. With 7 stored, the answer is no while battle 7 runs,
// and yes when nothing runs or when battle 8 has begun. Without a team there is no prize.
bool TeamBattleController::BattlePrizeToRedeem() {
    if (LastEventToRedeem() == 0 || Team() == NoTeam) {
        return false;
    }
    if (!IsBattleInProgress()) {
        return true;
    }
    return LastEventToRedeem() != EventsController::GetLastEventInstanceId(EventId::TeamBattle);
}

bool TeamBattleController::TryShowWinScreen() {
    if (ChaptersController::CurrentMode() == ProgressionMode::Chapter || !BattlePrizeToRedeem()) {
        return false;
    }
    // Raised before the screen opens, as the same screen serves for the battle and for its prize;
    // RedeemPrize lowers it.
    Redeem = true;
    OpenScreen().Forget();
    return true;
}

// Returns true when it has started to open a screen, so the caller knows that something is on its
// way.
bool TeamBattleController::CheckAndShow() {
    // Used up before any return below, so a choice that was left keeps the screen away for one
    // check only.
    const bool choiceWasLeft = std::exchange(ChoiceLeft, false);
    // Must come before TryShowWinScreen: if the battle ended during the match, the id stored here
    // lets the prize show at once.
    if (JustPlayed && LocalPlayerScore() >= 1) {
        SetLastEventToRedeem(EventsController::GetLastEventInstanceId(EventId::TeamBattle));
    }
    if (TryShowWinScreen()) {
        return true;
    }
    if (!IsBattleInProgress()) {
        _showHomeButton = false;
        RefreshHomeButton();
        return false;
    }
    _data = GenerateTeamBattleData(EndDate());
    _showHomeButton = true;
    RefreshHomeButton();
    // Opens by itself after a match, or to ask for a team when none is chosen and the player has
    // not just backed out of choosing.
    if (ChaptersController::CurrentMode() != ProgressionMode::Chapter &&
        (JustPlayed || (Team() == NoTeam && !choiceWasLeft))) {
        OpenScreen().Forget();
        return true;
    }
    return false;
}

// Brings the data and the button up to date without opening a screen.
void TeamBattleController::UpdateEventButton() {
    if (IsBattleInProgress()) {
        _data = GenerateTeamBattleData(EndDate());
        _showHomeButton = true;
    } else {
        _showHomeButton = false;
    }
    RefreshHomeButton();
}

void TeamBattleController::RefreshHomeButton() {
    const Handle<EventButtonView> button = _homeButton->Refresh(_showHomeButton, EndDate());
    if (!button) {
        return;
    }
    // Blue also serves while no team is chosen.
    button->SetBackgroundColor(Team() == RedTeam ? RedTeamColor : BlueTeamColor);
    button->LoadIcon(AssetReference(Team() == RedTeam ? "team-red" : "team-blue"), /*isCharacter=*/false);
}

// Works out the state of the battle from the clock and the seed alone, plus the player's own
// score, so nothing has to run while the game is closed. Our side gets the winning curve and final
// score whichever team was chosen.
TeamBattleData TeamBattleController::GenerateTeamBattleData(DateTime eventEndDate) {
    const DateTime now = ServiceController::Get<ITimeController>()->LocalNow();
    const auto& durations = Config().DurationsInHours;
    // With no duration set the window has no length, and the progress below falls back to 0
    // instead of dividing by zero.
    const DateTime windowStart = eventEndDate.AddHours(-(durations.empty() ? 0 : durations.front()));
    // The same seed gives the same draws in the same order. Swapping the two draws below, or
    // adding one before them, would change the scores of a battle already under way.
    RandomStream random(static_cast<uint64_t>(static_cast<uint32_t>(Seed())));
    const double total = (eventEndDate - windowStart).TotalSeconds();
    // Halfway through a 48-hour window, 24 hours after its start, t is 0.5.
    const float t = total > 0.0 ? static_cast<float>((now - windowStart).TotalSeconds() / total) : 0.f;
    const float red = _redLivePlayersCurve.Evaluate(t);
    const float blue = _blueLivePlayersCurve.Evaluate(t);
    const int winning =
        random.Range(FinalWinningScore - FinalWinningScoreVariance, FinalWinningScore + FinalWinningScoreVariance);
    // The losing total is drawn from a range set below the winning one, as shares of it, so the
    // winning total has to be drawn first.
    const int losing = random.Range(winning - static_cast<int>(ScoresMaxVariance * static_cast<float>(winning)),
                                    winning - static_cast<int>(ScoresMinVariance * static_cast<float>(winning)));
    int theirs = 2;
    int ourBase = 1;
    if (now > windowStart) {
        // With the constructor's curve and a losing total of 1000, t = 0.4 gives 0.36 and so 360
        // points. The minimum of 2, against 1 for our side, keeps early scores from reading zero.
        theirs = std::max(Math::TruncateToInt(_losingScoreCurve.Evaluate(t) * static_cast<float>(losing)), 2);
        ourBase = std::max(Math::TruncateToInt(_winningScoreCurve.Evaluate(t) * static_cast<float>(winning)), 1);
    }
    return {.RedLivePlayers = Math::FloorToInt(blue * static_cast<float>(LivePlayers)),
            .BlueLivePlayers = Math::FloorToInt(red * static_cast<float>(LivePlayers)),
            .TheirScore = theirs,
            .OurScore = LocalPlayerScore() + ourBase};
}

// Replaces both score curves with random climbs from 0 to 1, each made on its own.
void TeamBattleController::GenerateCurves() {
    const auto make = [] {
        std::vector<float> values{0.f};
        while (values.back() < 1.f) {
            // A draw of 9 adds no progress, which puts flat stretches into the climb. Other steps
            // stay within 0.01, so a curve needs about a hundred of them or more.
            const float step = Random::Range(0, 10) == 9 ? 0.f : Random::Range(0.f, 0.01f);
            // The clamp makes the last value exactly 1, which ends the loop.
            values.push_back(std::clamp(values.back() + step, 0.f, 1.f));
        }
        std::vector<Keyframe> keys;
        for (std::size_t index = 0; index < values.size(); ++index) {
            // Spreads the keys evenly over 0 to 1: of 201 values, number 50 lands at 0.25. The
            // loop above adds at least one value to the first, so the divisor is not zero.
            keys.push_back({static_cast<float>(index) / static_cast<float>(values.size() - 1), values[index]});
        }
        return AnimationCurve(std::move(keys));
    };
    _winningScoreCurve = make();
    _losingScoreCurve = make();
}

void TeamBattleController::ShowMainPanel() {
    OpenScreen().Forget();
}

Task<> TeamBattleController::OpenScreen() {
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    // The badges read their sprites and colours from the model, so the screen waits for it. If
    // loading fails, nothing opens and the header stays as it is.
    if (!co_await LoadModel(token)) {
        co_return;
    }
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Hide(false, false, HeaderSeconds);
    }
    ServiceController::Get<UIController>()
        ->OpenScreen<TeamBattleScreenViewV2>(token, {.Origin = UINavigationOrigin::Home})
        .Forget();
}

// Returns true at once when the model is already there. Failures are logged and give false, while
// a cancellation passes on to the caller.
Task<bool> TeamBattleController::LoadModel(CancellationToken token) {
    if (_teamModel) {
        co_return true;
    }
    if (!Assets::Contains(TeamBattleTeamModel::AssetKey)) {
        VandorLogger::LogError("TB model reference is not configured.", LogCategory::Events);
        co_return false;
    }
    // A load begun by an earlier call that was cancelled while waiting is taken up again, not
    // started twice.
    if (!_teamModelHandle.IsValid()) {
        _teamModelHandle =
            Assets::LoadAsync<TeamBattleTeamModel>(AssetReference(std::string(TeamBattleTeamModel::AssetKey)));
    }
    try {
        co_await _teamModelHandle.WaitAsync(token);
    } catch (const OperationCancelled&) {
        // Cancelling ends this wait and not the load, so the handle is kept for the next call.
        throw;
    } catch (const std::exception& failure) {
        VandorLogger::LogError(FormatText("Failed to load TB model: {0}", failure.what()), LogCategory::Events);
        // Clears the failed handle, so the next call makes a new attempt.
        ReleaseModel();
        co_return false;
    }
    _teamModel = _teamModelHandle.Result();
    if (!_teamModel) {
        VandorLogger::LogError("Failed to load TB model.", LogCategory::Events);
        ReleaseModel();
        co_return false;
    }
    co_return true;
}

// Lets go of the handle and the model together: a model left set would make LoadModel report
// success without a load.
void TeamBattleController::ReleaseModel() {
    AssetLoadExtensions::SafeRelease(_teamModelHandle);
    _teamModel.Reset();
}

void TeamBattleController::Close() {
    ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::LevelEnd);
}

// Camera and light are set before the start is announced, so listeners find the scene ready.
void TeamBattleController::OnGameModeLoaded() {
    if (const auto camera = ServiceController::TryGet<MainCameraController>()) {
        camera->Enable();
    }
    if (const auto lights = ServiceController::TryGet<LightController>()) {
        lights->SetLight(LightIds::Gameplay, /*instantly=*/false);
    }
    OnTeamBattleStarted.Raise();
    EventBus::FireGameModeLoaded(this);
    EventBus::FireGameStartedAllModes(GameMode::TeamBattle);
    EventBus::FireGameStarted(CharacterForSignals());
}

void TeamBattleController::OnTeamBattleFinish(bool playerWon, float playerArea) {
    // The area is a share of one turned into whole percent: 0.374 gives a score of 37.
    const int score = Math::RoundToInt(Math::Round(playerArea * 100.f));
    OnTeamBattleFinished.Raise(playerWon, score);
    if (const auto adaptive = ServiceController::TryGet<AdaptiveBotsManager>()) {
        adaptive->OnTeamBattleEnded(playerWon, MatchesPlayed());
    }
    EventBus::FireGameFinishedAllModes(GameMode::TeamBattle);
    EventBus::FireGameEnded(CharacterForSignals(), score, GameMode::TeamBattle);
    if (const auto missions = ServiceController::TryGet<MissionProgressController>()) {
        // Comes after the end signals are fired, since it wipes the missions' progress for this
        // game.
        missions->ClearScope(MissionScopes::Game);
    }
}

// Pays the prize in one of three ways: a chest that opens after a second with home to follow, its
// replacement currency when the chest cannot be used, or plain amounts sent out from the cards.
void TeamBattleController::RedeemPrize(const std::vector<Vector3>& cards) {
    // The reset below clears the team, so a second call ends here and pays nothing more.
    if (Team() == NoTeam) {
        return;
    }
    Redeem = false;
    // Done before anything is paid, so a prize cannot be claimed twice.
    ResetState(/*keepSeed=*/true);
    const auto& taps = Config().Taps;
    const std::vector<CurrencyAmount> prizes =
        ServiceController::Get<EconomyController>()->GetTaps(std::vector<std::string>(taps.begin(), taps.end()));
    const auto header = ServiceController::TryGet<HeaderView>();
    const auto burstFrom = [&cards](std::size_t index, float delay) {
        // An index without a card gets default options, so a short or empty list of cards is no
        // error.
        return index < cards.size() ? CurrencyHudOptions::BurstParticles(cards[index], delay) : CurrencyHudOptions{};
    };
    if (!prizes.empty() && prizes.front().IsChest()) {
        const CurrencyAmount chest = prizes.front();
        if (CharactersUtils::CanUseCharacterChestCurrency(chest.GetChestType())) {
            // The battle's state is already reset: the chest is kept among the pending ones now, so that
            // quitting before it shows does not lose it.
            const Ref<ChestPrize> prize = ServiceController::Get<ChestsController>()->PreSave(chest.GetChestType());
            // It opens over the battle's screen, and home follows it: home opened first would look for what else
            // to show, and a screen that it opened meanwhile would refuse the chest its popup.
            DelayCall(CloseDelay, [this, chest, prize] {
                ServiceController::Get<ChestsController>()->Open(chest, "team_battle",
                                                                 WhileAlive(this, [this] { Close(); }), prize, nullptr);
            });
            return;
        }
        // The chest is of no use to this player, so its worth is paid as currency at once and the
        // screen closes a second later.
        const CurrencyAmount fallback =
            ServiceController::Get<PowersChestController>()->GetChestFallbackCurrency(chest.GetChestType());
        if (header) {
            header->Show(/*showPlus=*/false, false, false, HeaderSeconds);
        }
        CurrenciesController::AddCurrency(fallback, Placement::team_battle, {.HudOptions = burstFrom(0, 0.f)});
        DelayCall(CloseDelay, [this] { Close(); });
        return;
    }
    // Prizes other than a chest are added straight away, once the header that OpenScreen hid is
    // back. Nothing is closed on this path.
    if (header) {
        header->Show(/*showPlus=*/false, false, false, HeaderSeconds);
    }
    for (std::size_t index = 0; index < prizes.size() && index < cards.size(); ++index) {
        CurrenciesController::AddCurrency(prizes[index], Placement::team_battle, {.HudOptions = burstFrom(index, 0.f)});
    }
}

} // namespace Corvel
