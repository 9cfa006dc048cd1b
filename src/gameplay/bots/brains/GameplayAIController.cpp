/*
 * Owns one bot's brain and decides which profile it runs on. OnUpdate ticks the brain and then the
 * phase switcher, whose changes come back through OnProfileChanged. Profiles take effect through
 * SetAIController, which keeps or replaces the brain, and ApplyProfileWithSpeed adds the speed
 * multiplier. While _grace is set, the passive profile is in force and newer ones wait in
 * Registered until EndReviveGrace. ResetForReuse takes back what Initialize set up, so that the
 * object can serve another player.
 */
#include "gameplay/bots/brains/GameplayAIController.h"

#include "core/services/ServiceController.h"
#include "engine/data/Enum.h"
#include "gameplay/arena/rules/PassiveBotsOnReviveController.h"
#include "gameplay/bots/brains/AIControllerFactory.h"
#include "gameplay/bots/brains/AIStateSwitcher.h"
#include "gameplay/bots/brains/tree/BehaviorTreeAIController.h"
#include "gameplay/bots/controllers/BotsProvider.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "qa/autorun/AutoRunAiController.h"
#include "qa/autorun/AutoRunController.h"
#include "qa/autorun/actors/AutoRunBrainDrivers.h"

namespace Corvel {
namespace {

bool IsAutoRunActive() {
    const auto autoRun = ServiceController::TryGet<AutoRunController>();
    return autoRun && autoRun->AutoRunActive();
}

/// A tree bot that was hand-picked in the debug menu keeps its profile.
bool IsHandPicked(const BotProfileModel& profile) {
    const auto bots = ServiceController::TryGet<BotsProvider>();
    return profile.Type == BotProfileModel::AIType::BehaviorTree && bots && bots->IsDebugEnabled();
}

bool IsSameKind(const IAIController& a, const IAIController& b) {
    // For polymorphic objects typeid gives the class of the object itself, so a class and one
    // derived from it count as different kinds.
    return typeid(a) == typeid(b);
}

} // namespace

Event<Handle<GameplayAIController>> GameplayAIController::Initialized;

void GameplayAIController::Initialize(Player& player, const PhasesMapping& phasesMapping) {
    // The local player gets a brain only during automated play.
    if (IsActive() || (player.IsLocalPlayer() && !IsAutoRunActive())) {
        return;
    }
    _player = player;
    player.Started.Subscribe(this, [this](const Handle<Player>&) { UpdateSpeedMultiplier(); });
    if (const auto modes = ServiceController::TryGet<GameManager>()) {
        modes->GameModeChanged.Subscribe(this, &GameplayAIController::OnGameModeChanged);
    }
    InitializeControllers(phasesMapping);
    // Raised last, so listeners find the brain and the profile in place.
    Initialized.Raise(this);
}

void GameplayAIController::RefreshPhasesMapping(const PhasesMapping& phasesMapping) {
    if (HasAutoRunBrain()) {
        return;
    }
    DropSwitcher();
    InitializeControllers(phasesMapping);
    if (_grace) {
        // InitializeControllers has just applied the new mapping's profile, so that is the one to
        // return to; the passive profile then covers it again.
        _grace->Registered = _currentProfile;
        ApplyProfileWithSpeed(_grace->Passive);
    }
}

void GameplayAIController::InitializeControllers(const PhasesMapping& phasesMapping) {
    // Read before a switcher is created, because that passes the mapping's turn on to the next
    // bot.
    const BotProfile profile = phasesMapping ? phasesMapping->CurrentProfile() : nullptr;
    if (profile && IsHandPicked(*profile)) {
        // No switcher is created on this branch, so the turn has to be passed on here.
        phasesMapping->Phases.front().GetNextPhaseProfile();
    } else if (profile) {
        _stateSwitcher = AIStateSwitcherBase::Create(phasesMapping);
        _stateSwitcher->OnProfileChanged.Subscribe(this, &GameplayAIController::OnProfileChanged);
    }
    ApplyProfileWithSpeed(profile);
}

void GameplayAIController::OnGameModeChanged(GameMode mode) {
    // The way back to the offline match rebuilds its scene; until then a tree bot must not go on deciding.
    if (mode != GameMode::Default) {
        return;
    }
    if (const auto tree = Handle<IAIController>(_brain).As<BehaviorTreeAIController>()) {
        tree->Disable();
    }
}

void GameplayAIController::DropSwitcher() {
    if (const auto switcher = std::exchange(_stateSwitcher, nullptr)) {
        // A switcher that is running its completion callback holds a reference to itself and lives
        // on for a while. With the event cleared it can no longer change this bot's profile.
        switcher->OnProfileChanged.Clear();
    }
}

void GameplayAIController::OnUpdate() {
    if (_externalAutoRunTick || !IsActive() || !IsAlive()) {
        return;
    }
    _brain->UpdateAI();
    // The local reference keeps the switcher alive if its own update leads to DropSwitcher.
    if (const Ref<AIStateSwitcherBase> switcher = _stateSwitcher) {
        switcher->Update();
    }
}

void GameplayAIController::ResetForReuse() {
    // Has to run while _player is still set, since the multiplier is removed through the player's
    // speed model.
    RemoveSpeedMultiplier();
    if (const auto player = std::exchange(_player, nullptr)) {
        player->Started.UnsubscribeAll(this);
    }
    if (const auto brain = std::exchange(_brain, nullptr)) {
        brain->Dispose();
    }
    if (const auto modes = ServiceController::TryGet<GameManager>()) {
        modes->GameModeChanged.UnsubscribeAll(this);
    }
    DropSwitcher();
    _currentProfile = nullptr;
    _grace.reset();
    _speedMultiplier = 1.f;
    if (std::exchange(_externalAutoRunTick, false)) {
        DestroyImmediate(Owner().Get<AutoRunBotAiDriver>());
    }
    SetEnabled(false);
}

// Profiles

void GameplayAIController::ApplyProfile(const BotProfile& profile) {
    if (_grace) {
        _grace->Registered = profile;
    } else {
        // Leaves the speed multiplier as it is, unlike ApplyProfileWithSpeed.
        SetAIController(profile);
    }
}

void GameplayAIController::OnProfileChanged(const BotProfile& profile) {
    if (!IsAlive()) {
        return;
    }
    if (!_grace) {
        // A bot that is not yet part of a running grace joins it before the new profile could take
        // over. With a null profile the call does nothing.
        BeginReviveGrace(PassiveBotsOnReviveController::ActiveGraceProfile());
    }
    if (_grace) {
        _grace->Registered = profile;
    } else {
        ApplyProfileWithSpeed(profile);
    }
}

void GameplayAIController::SetAIController(const BotProfile& profile) {
    if (!_player) {
        return;
    }
    _currentProfile = profile;
    // A brain of the right kind stays, and with it the loop that it is on.
    if (Ref<IAIController> candidate = AIControllerFactory::CreateController(profile);
        !_brain || !IsSameKind(*_brain, *candidate)) {
        if (_brain) {
            _brain->Dispose();
        }
        _brain = std::move(candidate);
        _brain->Initialize(*_player);
    }
    // Also runs for a brain that was kept, so another profile of the same type still reaches it.
    _brain->SetProfile(profile);
}

void GameplayAIController::ApplyProfileWithSpeed(BotProfile profile) {
    SetAIController(profile);
    _speedMultiplier = profile ? profile->SpeedMultiplier : 1.f;
    UpdateSpeedMultiplier();
}

void GameplayAIController::UpdateSpeedMultiplier() {
    // The old entry goes first, or repeated calls, such as the one on Started, would stack their
    // multipliers.
    RemoveSpeedMultiplier();
    if (_player && _player->SpeedModel()) {
        _speedMultiplierId = _player->SpeedModel()->AddMultiplier(_speedMultiplier, /*angularMultiplier=*/1.f);
    }
}

void GameplayAIController::RemoveSpeedMultiplier() {
    // The id is given up even when there is no player or model, so it is never used twice.
    const std::optional<int> id = std::exchange(_speedMultiplierId, std::nullopt);
    if (id && _player && _player->SpeedModel()) {
        _player->SpeedModel()->ClearMultiplier(*id);
    }
}

std::string GameplayAIController::GetCurrentProfile() const {
    return Enum::Name(_currentProfile ? _currentProfile->BotType : BotCategory::Default);
}

// The grace after a revive

void GameplayAIController::BeginReviveGrace(const BotProfile& passiveProfile) {
    if (!passiveProfile || !IsActive() || !IsAlive() || _player->IsLocalPlayer() || HasAutoRunBrain()) {
        return;
    }
    // A second start within a grace keeps the registered profile. Taking _currentProfile again
    // would save the passive one, and the bot would stay passive after the grace.
    _grace = ReviveGrace{.Passive = passiveProfile, .Registered = _grace ? _grace->Registered : _currentProfile};
    ApplyProfileWithSpeed(passiveProfile);
}

void GameplayAIController::EndReviveGrace() {
    // The grace ends for a dead bot too, but its registered profile is then not applied.
    if (const auto grace = std::exchange(_grace, std::nullopt); grace && IsAlive()) {
        ApplyProfileWithSpeed(grace->Registered);
    }
}

// The brain

void GameplayAIController::ChooseDestinations(ChooseDestinationReasons reason) {
    // Without a brain, as after ResetForReuse, this call and the three forwarding calls below do
    // nothing.
    if (_brain) {
        _brain->ChooseDestinations(reason);
    }
}

void GameplayAIController::SetWayPoints(PointSpan waypoints) {
    if (_brain) {
        _brain->SetWayPoints(waypoints);
    }
}

void GameplayAIController::SetBackToZone() {
    if (_brain) {
        _brain->SetBackToZone();
    }
}

void GameplayAIController::InvalidatePathfinding() {
    if (_brain) {
        _brain->InvalidatePathfinding();
    }
}

bool GameplayAIController::IsAlive() const {
    return _player && !_player->IsDead();
}

bool GameplayAIController::HasAutoRunBrain() const {
    return static_cast<bool>(Handle<IAIController>(_brain).As<AutoRunAiController>());
}

} // namespace Corvel
