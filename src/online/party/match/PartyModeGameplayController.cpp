#include "online/party/match/PartyModeGameplayController.h"

#include "appservices/audio/MusicManager.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/async/Cancellation.h"
#include "engine/data/Enum.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "flow/states/PartyModeEndState.h"
#include "flow/states/PartyModeState.h"
#include "meta/home/flightmode/FlightModeController.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/lobby/promo/PartyPromoPopupView.h"
#include "online/party/PartyModeService.h"
#include "online/party/VovedAdezidConfig.h"
#include "online/party/match/DummyLocalPlayer.h"
#include "online/simulation/Frame.h"
#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/model/BotComponents.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/model/MatchComponents.h"
#include "online/simulation/model/PlayerComponents.h"
#include "online/simulation/model/TeamComponents.h"
#include "online/simulation/teams/TeamBattleSeatUtils.h"
#include "online/views/kit/EntityViewUpdater.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "social/partyleaderboards/PartyTrophiesFormula.h"
#include "ui/framework/UIController.h"
#include "utils/lighting/LightController.h"
#include "utils/loading/LoadingView.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace Corvel {

using namespace Simulation;

namespace {

constexpr float MusicFadeSeconds = 1.f;
constexpr float AwayOverlaySeconds = 1.f;
constexpr int DefaultTeamCount = 2;

// A composition that resolves to less than one team counts as two, so the lists built from this
// count are not empty.
int TeamCountOf(const Frame& frame) {
    const int count = TeamBattleSeatUtils::ResolveComposition(frame.Config()).TeamCount;
    return count < 1 ? DefaultTeamCount : count;
}

GameResultEntry RowOf(const Frame& frame, const LeaderboardEntry& entry) {
    const Entity player = entry.PlayerEntity;
    GameResultEntry row;
    row.Name = std::string(entry.Name.View());
    row.SkinId = std::string(entry.SkinId.View());
    row.OutfitId = std::string(entry.OutfitId.View());
    row.KillCount = entry.Kills;
    row.DeathCount = entry.Deaths;
    // An entry without an entity belongs to somebody who left. The lines below must test the
    // entity before they ask the frame about it.
    row.IsDisconnected = !player;
    row.IsLocalPlayer = player && EntityHelpers::IsLocalPlayer(frame, player);
    // Somebody who left can no longer be checked for a Bot component and counts as a person.
    // IsOnlineGame relies on this: one person who stayed and one who left still make two.
    row.IsRealPlayer = !player || !frame.Has<Bot>(player);
    row.SkinVariant = player && !row.IsLocalPlayer ? EntityHelpers::SkinVariantOf(frame, player) : 0;
    return row;
}

// The values are team ids, which are also the indices into `percents`. Shares of {20, 45, 45} give
// {1, 2, 0}.
std::vector<int> TeamsByShare(const std::vector<float>& percents) {
    std::vector<int> teams(percents.size());
    std::iota(teams.begin(), teams.end(), 0);
    // Stable, so that equal shares keep the lower team first.
    std::ranges::stable_sort(teams, [&](int a, int b) {
        return percents[static_cast<std::size_t>(a)] > percents[static_cast<std::size_t>(b)];
    });
    return teams;
}

/// Within a team: those still here first, then by kills, by score and by name.
bool RanksBeforeTeammate(const GameResultEntry& a, const GameResultEntry& b) {
    if (a.IsDisconnected != b.IsDisconnected) {
        return !a.IsDisconnected;
    }
    if (a.KillCount != b.KillCount) {
        return a.KillCount > b.KillCount;
    }
    // In BuildTeamBattleResults the rows of one team carry the same score, the team's share, so
    // there a tie in kills is settled by name.
    if (a.Score != b.Score) {
        return a.Score > b.Score;
    }
    return a.Name < b.Name;
}

/// The leaderboard's entries already placed in a team's rows, so that each is listed once.
struct PlacedPlayers {
    // Those who left are tracked by identity key and those present by entity. A present player who
    // looks just like one who left therefore does not take that one's row.
    std::set<std::string> Keys;
    std::set<std::uint64_t> Entities;

    /// True when the entry plays for `team` and is not placed yet; it is placed then.
    bool Claim(const Frame& frame, const LeaderboardEntry& entry, int team,
               const std::map<std::string, int>& teamIdByPlayerIdentity) {
        const Entity player = entry.PlayerEntity;
        if (!player) {
            // Somebody who left counts for the team that the match kept for them, or else the one remembered here:
            // every game reads the first alike, however briefly it saw them play.
            std::string key = PartyModeGameplayController::GetPlayerIdentityKey(entry);
            const auto remembered = teamIdByPlayerIdentity.find(key);
            // Team 0 is a real team, so a negative id is what marks a missing one. The final -1
            // matches no team that BuildTeamBattleResults asks for, and such an entry gets no row.
            const int playedFor = entry.TeamId >= 0                            ? entry.TeamId
                                  : remembered != teamIdByPlayerIdentity.end() ? remembered->second
                                                                               : -1;
            // The team is compared before the insert. The other way round, the first team's pass
            // would mark entries of the other teams as placed and they would be lost from the
            // results.
            return playedFor == team && Keys.insert(std::move(key)).second;
        }
        const auto* playerTeam = frame.TryGet<PlayerTeam>(player);
        return playerTeam && playerTeam->TeamId == team && Entities.insert(player.Packed()).second;
    }
};

} // namespace

// Results.

std::string PartyModeGameplayController::GetPlayerIdentityKey(const LeaderboardEntry& entry) {
    // Built from the leaderboard entry alone, because the entity is gone once a player leaves.
    // CacheTeamIdentities stores under this key and PlacedPlayers looks it up, so both have to go
    // on using this function.
    return fmt::format("{}{}{}", entry.Name.View(), entry.SkinId.View(), entry.OutfitId.View());
}

bool PartyModeGameplayController::IsOnlineGame(const std::vector<GameResultEntry>& results) {
    return std::ranges::count_if(results, &GameResultEntry::IsRealPlayer) > 1;
}

int PartyModeGameplayController::ZonePercentOf(float score) {
    return Math::RoundToInt(static_cast<double>(score));
}

// Without scores the id is still checked, against MaxTeamCount, and an id within range then yields
// zero with no warning. The warning is for ids outside the range.
Fixed PartyModeGameplayController::GetTeamArea(const TeamScores* scores, int teamId) {
    const int size = static_cast<int>(scores ? scores->TeamAreas.size() : MaxTeamCount);
    if (teamId < 0 || teamId >= size) {
        VandorLogger::LogWarning(fmt::format("[PartyModeGameplayController] Team {0} is outside TeamAreas[0..{1}], "
                                             "scoring it as zero",
                                             teamId, size - 1),
                                 LogCategory::General);
        return {};
    }
    return scores ? scores->TeamAreas[static_cast<std::size_t>(teamId)] : Fixed{};
}

float PartyModeGameplayController::GetTeamPercentage(const Frame& frame, Fixed area) {
    // The area has to be at least the smallest positive fixed-point step, which rules out dividing
    // by zero. An area of 50 in an arena of 200 gives 25.
    if (!frame.Settings().Arena || frame.Arena().Area() < Fixed::FromRaw(1)) {
        return 0.f;
    }
    return (area / frame.Arena().Area() * 100).AsFloat();
}

int PartyModeGameplayController::GetLocalTeamId(const Frame& frame) {
    for (const Entity player : frame.Filter<PlayerTeam>()) {
        if (EntityHelpers::IsLocalPlayer(frame, player)) {
            return frame.Get<PlayerTeam>(player).TeamId;
        }
    }
    return -1;
}

// The position in the list is the team id. TeamsByShare and BuildTeamBattleResults both index by
// it, so no team may be skipped here.
std::vector<float> PartyModeGameplayController::BuildTeamPercents(const Frame& frame) {
    const auto* scores = frame.TryGetSingleton<TeamScores>();
    std::vector<float> percents;
    for (int team = 0; team < TeamCountOf(frame); ++team) {
        percents.push_back(GetTeamPercentage(frame, GetTeamArea(scores, team)));
    }
    return percents;
}

std::vector<GameResultEntry> PartyModeGameplayController::BuildFreeForAllResults(const Frame& frame, int& localPlace) {
    localPlace = 0;
    std::vector<GameResultEntry> rows;
    const auto* board = frame.TryGetSingleton<Leaderboard>();
    if (!board) {
        return rows;
    }
    for (std::size_t index = 0; index < board->Entries.size(); ++index) {
        const LeaderboardEntry& entry = board->Entries[index];
        GameResultEntry row = RowOf(frame, entry);
        row.Score = entry.Area.AsFloat();
        // The first local row decides the place: at index 2 the local player is third. The order
        // is the leaderboard's own; nothing is sorted here.
        if (row.IsLocalPlayer && localPlace == 0) {
            localPlace = static_cast<int>(index) + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<GameResultEntry> PartyModeGameplayController::BuildTeamBattleResults(
    const Frame& frame, const std::map<std::string, int>& teamIdByPlayerIdentity, int& localTeamPlace) {
    // This value stands when the local player is in no team, since GetLocalTeamId then answers -1,
    // which is not among the teams. With teams ordered {1, 0} and local team 0, the place becomes
    // 2.
    localTeamPlace = 1;
    std::vector<GameResultEntry> results;
    const auto* board = frame.TryGetSingleton<Leaderboard>();
    const int localTeam = GetLocalTeamId(frame);
    const std::vector<float> percents = BuildTeamPercents(frame);
    const std::vector<int> teams = TeamsByShare(percents);
    if (const auto found = std::ranges::find(teams, localTeam); found != teams.end()) {
        localTeamPlace = static_cast<int>(found - teams.begin()) + 1;
    }
    // Tested only after the place is set, because the place comes from the team areas and holds
    // without a leaderboard.
    if (!board) {
        return results;
    }
    // Shared by the passes of all teams, so an entry claimed for one team cannot turn up again
    // under a later one.
    PlacedPlayers placed;
    for (const int team : teams) {
        std::vector<GameResultEntry> rows;
        for (const LeaderboardEntry& entry : board->Entries) {
            if (!placed.Claim(frame, entry, team, teamIdByPlayerIdentity)) {
                continue;
            }
            GameResultEntry row = RowOf(frame, entry);
            row.Score = percents[static_cast<std::size_t>(team)];
            row.TeamId = team;
            rows.push_back(std::move(row));
        }
        std::ranges::stable_sort(rows, RanksBeforeTeammate);
        std::ranges::move(rows, std::back_inserter(results));
    }
    return results;
}

// The match.

Handle<IPlayer> PartyModeGameplayController::LocalPlayer() const {
    return _localPlayer;
}

Node& PartyModeGameplayController::TrainCarsContainer() {
    if (!_trainCarsContainer) {
        // Hangs under the scene's root rather than this controller's node, which is why OnDispose
        // has to destroy it explicitly.
        _trainCarsContainer = Owner().GetScene()->Root().CreateChild("MpTrainCars");
    }
    return *_trainCarsContainer;
}

void PartyModeGameplayController::OnGameModeLoaded(bool rejoined) {
    // Recorded once. If a second load recorded it again, it would store the Script mode set below,
    // and OnDispose would restore that instead of the mode from before the match.
    if (!_physicsSimulationModeBeforeMatch) {
        _physicsSimulationModeBeforeMatch = Physics::GetSimulationMode();
    }
    Physics::SetSimulationMode(SimulationMode::Script);
    if (_lights.TryGet()) {
        _lights->SetLight(LightIds::Gameplay, /*instantly=*/false);
    }
    if (_music.TryGet()) {
        _music->SwitchMusic(MusicFadeSeconds, MusicType::Music);
    }
    if (!_localPlayer) {
        _localPlayer = Owner().CreateChild("DummyLocalPlayer").Add<DummyLocalPlayer>();
    }
    // The time and the remembered teams start afresh here, so ResumeFrom has to be called after
    // this method; called before, what it brought would be wiped.
    _matchDurationInSeconds = 0.f;
    _isInGame = true;
    _teamIdByPlayerIdentity.clear();
    // Zero makes the next OnUpdate poll at once instead of waiting a full interval, so that a
    // player who leaves early is more likely to be remembered.
    _teamIdentityPollTimer = 0.f;
    _performanceTracker.emplace();
    if (!rejoined) {
        MultiplayerTrackingHelper::TrackMultiplayerGameStarted();
    }
    if (FeatureManager::Configuration().VovedAdezid.Config().IsRvLockSkippedByFriend()) {
        VandorStorage::SetBool(PartyPromoPopupView::RvUnlockedKey, true);
    }
    if (_runner.TryGet()) {
        _matchFinishedSubscription = _runner->Events().Subscribe<EventOnMatchFinished>(
            [this](const EventOnMatchFinished&) { OnMatchFinished(); });
    }
    if (_flightMode.TryGet()) {
        // Removed first, so that loading a second time does not leave the handler subscribed
        // twice.
        _flightMode->PopupUpdated.Unsubscribe(this, &PartyModeGameplayController::OnPopupUpdated);
        _flightMode->PopupUpdated.Subscribe(this, &PartyModeGameplayController::OnPopupUpdated);
    }
}

void PartyModeGameplayController::ResumeFrom(const std::map<std::string, int>& teamIdByPlayerIdentity,
                                             float matchDurationInSeconds) {
    for (const auto& [key, team] : teamIdByPlayerIdentity) {
        // An existing key keeps its team: what the new scene has already read from its frame wins
        // over what the previous one remembered.
        _teamIdByPlayerIdentity.try_emplace(key, team);
    }
    // The time can only move forward. With 3 seconds counted here and 80 brought along, it goes on
    // from 80.
    _matchDurationInSeconds = std::max(_matchDurationInSeconds, matchDurationInSeconds);
}

void PartyModeGameplayController::OnUpdate() {
    if (!_isInGame) {
        return;
    }
    if (!_isPaused) {
        _matchDurationInSeconds += Time::Delta();
    }
    if (_performanceTracker) {
        _performanceTracker->Update(Time::UnscaledDelta());
    }
    _teamIdentityPollTimer -= Time::Delta();
    if (_teamIdentityPollTimer <= 0.f) {
        _teamIdentityPollTimer = TeamIdentityPollSeconds;
        CacheTeamIdentities();
    }
}

void PartyModeGameplayController::CacheTeamIdentities() {
    const Frame* frame = _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
    if (!frame || !frame->Config().IsTeamBattle()) {
        return;
    }
    const auto* board = frame->TryGetSingleton<Leaderboard>();
    // Once as many identities are known as the board has entries, the scan is skipped.
    if (!board || _teamIdByPlayerIdentity.size() >= board->Entries.size()) {
        return;
    }
    for (const LeaderboardEntry& entry : board->Entries) {
        // An entry whose entity is gone is passed over and not erased, so the team stored while
        // the player was present survives for the results.
        const auto* team = entry.PlayerEntity ? frame->TryGet<PlayerTeam>(entry.PlayerEntity) : nullptr;
        if (team) {
            _teamIdByPlayerIdentity[GetPlayerIdentityKey(entry)] = team->TeamId;
        }
    }
}

// False also when there is no runner or no session. Callers that got true may therefore use
// `_runner` without testing it again.
bool PartyModeGameplayController::IsLocalSession() const {
    const auto* session = _runner.TryGet() ? _runner->Runner() : nullptr;
    return session && !session->IsOnline();
}

void PartyModeGameplayController::OnApplicationPause(bool paused) {
    if (!_isInGame || _isCatchingUp || !IsLocalSession()) {
        return;
    }
    if (paused) {
        _pausedAtUtc = DateTime::UtcNow();
        return;
    }
    // A return without a recorded departure, for instance when the match was not running as the
    // application went away, has nothing to catch up.
    if (!_pausedAtUtc) {
        return;
    }
    // The exchange empties the stored moment, so one absence is counted once.
    const float elapsed =
        static_cast<float>((DateTime::UtcNow() - *std::exchange(_pausedAtUtc, std::nullopt)).TotalSeconds());
    // The difference comes from the wall clock and can be zero or negative if the clock was set
    // back. A runner that was already held, for instance by an open popup, stays where it was.
    if (elapsed <= 0.f || !_runner->IsUpdating()) {
        return;
    }
    // Exactly 50 seconds is still caught up; 50.5 closes the match.
    if (elapsed > AwayDisconnectThreshold) {
        HandleAwayTooLong().Forget();
    } else {
        CatchUpAsync(elapsed).Forget();
    }
}

void PartyModeGameplayController::OnPopupUpdated(bool isOpen) {
    // Ignored during a catch-up, or closing a popup would set the runner going between steps that
    // are being run by hand.
    if (!_isInGame || _isCatchingUp || !IsLocalSession()) {
        return;
    }
    _isPaused = isOpen;
    _runner->SetUpdating(!isOpen);
}

Task<> PartyModeGameplayController::CatchUpAsync(float elapsed) {
    if (!_runner.TryGet() || !_runner->Runner()) {
        co_return;
    }
    const CancellationToken token = LifetimeToken();
    const bool viewsWereEnabled = BeginCatchUp();
    // The exception is held until EndCatchUp has run, so that the runner, the views and the flags
    // are released on success, cancellation and failure alike. A cancellation then ends quietly,
    // while other errors are passed on.
    std::exception_ptr failure;
    try {
        if (_loadingView.TryGet()) {
            co_await _loadingView->ShowAsync(LoadingViewType::ReconnectionOverlay).WithCancellation(token);
        }
        // An absence of 2.5 seconds is run as steps of 1, 1 and 0.5. Waiting a frame between them
        // keeps the application responding during a long catch-up.
        for (float remaining = elapsed; remaining > 0.f; remaining -= CatchUpChunkSeconds) {
            token.ThrowIfCancelled();
            // Checked again before each step, because the match may have finished in the previous
            // one, which clears `_isInGame`, or the session may have gone during the wait.
            if (!_isInGame || !_runner.TryGet() || !_runner->Runner()) {
                break;
            }
            _runner->Step(std::min(remaining, CatchUpChunkSeconds));
            co_await NextFrame(token);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    EndCatchUp(viewsWereEnabled);
    if (failure && !IsCancellation(failure)) {
        std::rethrow_exception(failure);
    }
}

/// Holds the match and its views while the steps are run by hand; answers whether the views were running.
bool PartyModeGameplayController::BeginCatchUp() {
    // While this is set, pauses and popups are ignored, and a second catch-up cannot start on top
    // of this one.
    _isCatchingUp = true;
    _isPaused = true;
    _runner->SetUpdating(false);
    // Read before the views are switched off, so that EndCatchUp leaves views off that were off
    // already.
    const bool viewsWereEnabled = _viewUpdater.TryGet() && _viewUpdater->IsEnabled();
    if (_viewUpdater.TryGet()) {
        _viewUpdater->SetEnabled(false);
    }
    return viewsWereEnabled;
}

/// The views jump to where the match now is, and the match runs on by itself.
void PartyModeGameplayController::EndCatchUp(bool viewsWereEnabled) {
    if (_viewUpdater.TryGet()) {
        _viewUpdater->TeleportAllViews();
        _viewUpdater->SetEnabled(viewsWereEnabled);
    }
    if (_runner.TryGet()) {
        _runner->SetUpdating(true);
    }
    _isPaused = false;
    _isCatchingUp = false;
    if (const auto loading = ServiceController::TryGet<LoadingView>()) {
        loading->Hide();
    }
}

Task<> PartyModeGameplayController::HandleAwayTooLong() {
    // The match is held and not set going again here, since the party is closed below.
    if (IsLocalSession()) {
        _isPaused = true;
        _runner->SetUpdating(false);
    }
    try {
        const CancellationToken token = LifetimeToken();
        if (_loadingView.TryGet()) {
            _loadingView->Show(LoadingViewType::ReconnectionOverlay);
        }
        // Real time, so that the overlay goes away even if the game's time scale is zero.
        co_await Delay(AwayOverlaySeconds, token, /*ignoreTimeScale=*/true);
        if (_ui.TryGet()) {
            _ui->CloseTopScreen();
        }
        if (_party.TryGet()) {
            _party->ForceClosePartyMode(/*showError=*/true);
        }
    } catch (const OperationCancelled&) {
        VandorLogger::LogWarning("[PartyModeGameplayController] HandleAwayTooLong cancelled", LogCategory::General);
    }
}

void PartyModeGameplayController::OnMatchFinished() {
    // A second finish event does nothing. The flag also drops before the event below is fired, so
    // its listeners already see the match as over.
    if (!std::exchange(_isInGame, false)) {
        return;
    }
    EventBus::FireGameFinishedAllModes(GameMode::PartyMode);
    const Frame* frame = _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
    if (!frame) {
        if (_party.TryGet()) {
            _party->ForceClosePartyMode(/*showError=*/true);
        }
        return;
    }
    // The end is gathered into its own copies here, because the results screen opens seconds
    // later, when the frame may have moved on.
    const MatchEnd end = EndOf(*frame);
    // Modes other than team battle and PaintBrawl give no properties, so no end state is opened
    // for them, yet their statistics are still sent.
    if (auto properties = end.EndStateProperties()) {
        if (end.Mode == MultiplayerGameMode::TeamBattle) {
            ShowTeamBattleEndResults(std::move(properties)).Forget();
        } else {
            WaitAndShowEndResults(std::move(properties)).Forget();
        }
    }
    TrackMatchEnd(end);
}

std::optional<PartyModeGameplayController::MatchEnd> PartyModeGameplayController::MatchAsItStands() const {
    // A match that has finished by itself was already handled by OnMatchFinished, and testing
    // `_isInGame` keeps it from being handed on twice.
    const Frame* frame = _isInGame && _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
    if (!frame) {
        return std::nullopt;
    }
    return EndOf(*frame);
}

PartyModeGameplayController::MatchEnd PartyModeGameplayController::EndOf(const Frame& frame) const {
    MatchEnd end;
    end.Mode = frame.Config().GameMode;
    const auto* board = frame.TryGetSingleton<Leaderboard>();
    end.Entries = board ? static_cast<int>(board->Entries.size()) : 0;
    // The time the host set, kept for modes other than team battle. A team battle replaces it
    // below with the time really played, if the frame has it.
    end.MatchTimeSeconds = _party.TryGet() ? _party->HostOwnedSettings.MatchTime : 0;
    if (end.Mode == MultiplayerGameMode::TeamBattle) {
        end.Results = BuildTeamBattleResults(frame, _teamIdByPlayerIdentity, end.Place);
        if (const auto* duration = frame.TryGetSingleton<MatchRealDuration>()) {
            const int rate = frame.UpdateRate();
            // Whole seconds, with the rest dropped: 3650 ticks at a rate of 30 give 121. A rate of
            // zero would otherwise divide by zero.
            end.MatchTimeSeconds = rate == 0 ? 0 : duration->Ticks / rate;
        }
        end.TeamPercents = BuildTeamPercents(frame);
    } else if (end.Mode == MultiplayerGameMode::PaintBrawl) {
        end.Results = BuildFreeForAllResults(frame, end.Place);
    }
    end.PlayedBack = PlaysBackAnEarlierMatch();
    end.CurrentMode = _modes.TryGet() ? _modes->CurrentGameMode() : end.Mode;
    end.Tracker = _performanceTracker;
    return end;
}

std::shared_ptr<PartyModeEndStateProperties> PartyModeGameplayController::MatchEnd::EndStateProperties() const {
    if (Mode != MultiplayerGameMode::TeamBattle && Mode != MultiplayerGameMode::PaintBrawl) {
        return nullptr;
    }
    auto properties = std::make_shared<PartyModeEndStateProperties>();
    properties->IsOnlineGame = IsOnlineGame(Results);
    properties->Leaderboard = Results;
    properties->GameMode = Mode;
    if (Mode == MultiplayerGameMode::TeamBattle) {
        properties->TeamPercents = TeamPercents;
    }
    // A match that is played back still shows its results but must not credit trophies a second
    // time.
    properties->CreditsTrophies = !PlayedBack;
    return properties;
}

void PartyModeGameplayController::TrackMatchEnd(const MatchEnd& end) {
    if (!end.Tracker) {
        return;
    }
    const auto& results = end.Results;
    const auto local = std::ranges::find_if(results, &GameResultEntry::IsLocalPlayer);
    const bool hasLocal = local != results.end();
    std::set<int> groups;
    for (const GameResultEntry& row : results) {
        groups.insert(row.TeamId);
    }
    // The free-for-all builder sets no team, so its rows fall into one group and the entries are
    // counted: six players make 6. A battle with rows from two teams makes 2, in step with a place
    // that is counted in teams.
    const int participants = groups.size() == 1 ? end.Entries : static_cast<int>(groups.size());
    int bonus = 0;
    const int trophies = PartyTrophiesFormula::ComputeForMatchWithBonus(
        end.Place == 0 ? end.Entries : end.Place, participants, IsOnlineGame(results), end.Mode, bonus);
    MultiplayerTrackingHelper::TrackMultiplayerMatchEndStats(
        *end.Tracker, hasLocal ? end.Place : 0, hasLocal ? local->KillCount : 0, hasLocal ? local->DeathCount : 0,
        end.MatchTimeSeconds, trophies, hasLocal ? ZonePercentOf(local->Score) : 0, Enum::Name(end.CurrentMode));
}

bool PartyModeGameplayController::PlaysBackAnEarlierMatch() const {
    // The cast gives null when the flow is in another state, and the match then counts as one
    // played live.
    const auto* state =
        _gameFlow.TryGet() ? dynamic_cast<const PartyModeState*>(_gameFlow->GameFsm().CurrentState().Get()) : nullptr;
    const PartyModeProperties* match = state ? state->Properties() : nullptr;
    return match && (match->Mode == SimulationPlayMode::Replay || match->Mode == SimulationPlayMode::FromSnapshot);
}

Task<> PartyModeGameplayController::ShowTeamBattleEndResults(std::shared_ptr<PartyModeEndStateProperties> properties) {
    // Each wait takes this token, so a cancellation ends the task there and the switch of state is
    // not reached.
    const CancellationToken token = LifetimeToken();
    // The winners' banner stays up meanwhile.
    co_await Delay(TeamBattleBannerSeconds, token, /*ignoreTimeScale=*/true);
    if (_loadingView.TryGet()) {
        co_await _loadingView->ShowPartyModeTransition(nullptr).WithCancellation(token);
    }
    _gameFlow->GameFsm().SwitchToState<PartyModeEndState>(std::move(properties));
}

Task<> PartyModeGameplayController::WaitAndShowEndResults(std::shared_ptr<PartyModeEndStateProperties> properties) {
    co_await Delay(EndResultsDelaySeconds, LifetimeToken(), /*ignoreTimeScale=*/true);
    _gameFlow->GameFsm().SwitchToState<PartyModeEndState>(std::move(properties));
}

// Undoes what outlives this component: the global physics mode, the container under the scene's
// root and the two subscriptions that point back here.
void PartyModeGameplayController::OnDispose() {
    if (_physicsSimulationModeBeforeMatch) {
        Physics::SetSimulationMode(*_physicsSimulationModeBeforeMatch);
    }
    if (_trainCarsContainer) {
        Destroy(_trainCarsContainer);
    }
    // The handler captures `this`, so it has to be gone before the controller is.
    _matchFinishedSubscription.reset();
    // The service may have been unregistered earlier during teardown, so it is looked up only if
    // it is still there.
    if (ServiceController::IsRegistered<FlightModeController>()) {
        ServiceController::Get<FlightModeController>()->PopupUpdated.Unsubscribe(
            this, &PartyModeGameplayController::OnPopupUpdated);
    }
}

} // namespace Corvel
