/*
 * Keeps one adaptive state for the default mode and one for team battles, and turns their
 * difficulty into the bot mapping in use. A finished match is recorded in the state of its mode,
 * which can move difficulty and density, and the mapping is then set again from the outcome. The
 * default mode also gives the number of bots from its density and the arena's area, while team
 * battles draw single profiles from their mapping. The debug menu works on the same states, so
 * values changed there are saved and used by the game.
 */
#include "gameplay/bots/adaptive/AdaptiveBotsManager.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/data/JsonSerializer.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/adaptive/AdaptiveDifficultyRemoteConfig.h"
#include "gameplay/bots/controllers/DefaultBotsController.h"
#include "gameplay/bots/profiles/BotProfileProvider.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/RunningMatch.h"
#include "sdk/analytics/AnalyticsHelper.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

struct AdaptiveDifficultyConfiguration {
    AdaptiveDifficultyConfig DefaultModeConfig;
    AdaptiveDifficultyConfig TeamBattleModeConfig;
    CORVEL_FIELDS(DefaultModeConfig, TeamBattleModeConfig)
};

// The remote text replaces the whole config, so a field it leaves out is not filled from the
// shipped one. When the text is rejected, the shipped config stays.
AdaptiveDifficultyConfig Overridden(AdaptiveDifficultyConfig config, const JsonText& remote,
                                    std::string_view modeName) {
    if (!remote.Text.empty()) {
        config.ImportJson(remote.Text, modeName);
    }
    return config;
}

} // namespace

void AdaptiveBotsManager::OnServiceInitialize() {
    const auto& feature = FeatureManager::Configuration().AdaptiveDifficultyConfig;
    const AdaptiveDifficultyRemoteConfig& remote = feature.Config();
    // By the switch alone, since the feature may appear in the middle of this session.
    if (!remote.IsEnabled && !remote.IsTeamBattleEnabled) {
        return;
    }
    const auto shipped = JsonSerializer::LoadAsset<AdaptiveDifficultyConfiguration>("config/bots/adaptive.json");
    _defaultMode.emplace(GameMode::Default,
                         Overridden(shipped.DefaultModeConfig, remote.DefaultModeJson, "Default Mode"));
    if (remote.IsTeamBattleEnabled) {
        _teamBattleMode.emplace(GameMode::TeamBattle, Overridden(shipped.TeamBattleModeConfig,
                                                                 remote.TeamBattleModeJson, "Team Battle Mode"));
    }

    EventBus::GameStarted.Subscribe(this, [this](const auto&) { SetMapping(RunningMatch::Mode()); });
    EventBus::GameEnded.Subscribe(this, [this](const auto&, int paintPercent, GameMode mode) {
        // Team battles report through OnTeamBattleEnded instead, with a win or a loss in place of
        // a percent.
        if (mode == GameMode::Default) {
            RecordResult(mode, static_cast<float>(paintPercent), AnalyticsHelper::GetGameCount());
        }
    });
    EventBus::TeamBattlePlaygroundRegenerated.Subscribe(this, [this] {
        SetMapping(GameMode::TeamBattle);
        RefreshDebuggerData();
    });
    SetMapping(GameMode::Default);
    RefreshDebuggerData();
}

AdaptiveDifficultyState* AdaptiveBotsManager::StateOf(GameMode mode) {
    auto& state = mode == GameMode::Default ? _defaultMode : _teamBattleMode;
    // The pointer leads into the member itself. The debug menu's lambdas keep it, so the optionals
    // must not be emptied or filled again while the menu is in use.
    return state ? &*state : nullptr;
}

int AdaptiveBotsManager::GetBotsNumber() const {
    const auto arena = ServiceController::TryGet<PlaygroundView>();
    if (!arena || !_defaultMode) {
        return 0;
    }
    // At a density of 0.05 an arena of area 200 gets 10 bots, or fewer when the default
    // controller's maximum is lower.
    return std::min(_defaultMode->GetNumberOfBots(arena->Area()),
                    ServiceController::Get<DefaultBotsController>()->MaxBotsCount());
}

BotProfile AdaptiveBotsManager::GetNextProfile(GameMode mode) {
    if (mode != GameMode::TeamBattle || !_teamBattleMode) {
        return nullptr;
    }
    const PhasesMapping mapping =
        ServiceController::Get<BotProfileProvider>()->GetMappingById(_teamBattleMode->GetCurrentMapping());
    // Only the first phase is used; a missing mapping or one without phases gives an empty
    // profile.
    return mapping && !mapping->Phases.empty() ? mapping->Phases.front().GetNextPhaseProfile() : nullptr;
}

void AdaptiveBotsManager::OnTeamBattleEnded(bool hasWon, int matchesPlayed) {
    _teamBattlesPlayed = matchesPlayed;
    RecordResult(GameMode::TeamBattle, hasWon ? 1.f : -1.f, matchesPlayed);
}

void AdaptiveBotsManager::RecordResult(GameMode mode, float result, int gamesPlayed) {
    if (AdaptiveDifficultyState* state = StateOf(mode)) {
        state->RecordLevelResult(result, gamesPlayed);
        SetMapping(mode);
    }
}

void AdaptiveBotsManager::SetMapping(GameMode mode) {
    const AdaptiveDifficultyState* state = StateOf(mode);
    // Difficulty tuning takes precedence in the default mode only. Results are still recorded in
    // the meantime, so the score is current if tuning lets go.
    if (!state || (mode == GameMode::Default && DifficultyTuningSystemController::ShouldDtsControlMappings())) {
        return;
    }
    BotProfileProvider& profiles = *ServiceController::Get<BotProfileProvider>();
    const std::string& id = state->GetCurrentMapping();
    profiles.SetCurrentMappings(id, /*isTutorialMapping=*/false, /*isTeamBattle=*/mode == GameMode::TeamBattle);
    // The id has already been handed over at this point, so an unknown one is only logged.
    if (!profiles.GetMappingById(id)) {
        VandorLogger::LogError("AdaptiveBotsController: Can't find mapping with ID " + id, LogCategory::Bots);
    }
    VandorDebugger::TryRefresh(this);
}

// The debug menu

void AdaptiveBotsManager::RefreshDebuggerData() {
    // The title is chosen when the section is added, so a change of mode needs it removed and
    // added anew.
    VandorDebugger::TryRemove(this);
    VandorDebugger::TryAdd(this, RunningMatch::Mode() == GameMode::TeamBattle ? "Adaptive Difficulty - Team Battle"
                                                                              : "Adaptive Difficulty");
}

void AdaptiveBotsManager::DrawDebuggerMenu(FieldGroup& group) {
    const GameMode mode = RunningMatch::Mode();
    group.ButtonField("Refresh Data", [this] { RefreshDebuggerData(); });
    group.LabelField("Current Mode: ", [mode] { return mode; });
    AdaptiveDifficultyState* state = StateOf(mode);
    if (!state) {
        return;
    }
    const auto played = [this, mode] {
        return mode == GameMode::Default ? AnalyticsHelper::GetGameCount() : _teamBattlesPlayed;
    };
    // Decided when the menu is drawn: 2 games of 5 show as "2 / 5", and a redraw after the fifth
    // leaves the row out.
    if (const int grace = state->Config().gracePeriodLevels; played() < grace) {
        group.LabelField("Grace Period: ", [played, grace] { return fmt::format("{} / {}", played(), grace); });
    }
    group.LabelField("Mapping ID: ", [] {
        const PhasesMapping& mapping = ServiceController::Get<BotProfileProvider>()->GetCurrentMapping();
        return mapping ? mapping->Id : "";
    });
    if (mode == GameMode::Default) {
        DrawDensityFields(group, *state);
    }
    // Cut to a whole number for display, so 3.5 shows as 3 while the mapping still goes by 3.5.
    const auto score = [state] { return static_cast<int>(state->CurrentDifficulty()); };
    const auto setScore = [this, state, mode](float value) {
        state->SetDifficulty(value);
        SetMapping(mode);
    };
    group.SpinnerField("Score: ", score(), setScore, score);
    group.LabelField("AVG Trend: ", [state] { return fmt::format("{:.2f}", state->AverageTrendScore()); });
    group.ButtonField("Reset Score", [state, setScore] { setScore(state->Config().initialAverageBotDifficulty); });
}

void AdaptiveBotsManager::DrawDensityFields(FieldGroup& group, AdaptiveDifficultyState& state) {
    // The choice of mapping does not depend on density, so refreshing the menu is enough. A
    // controller that has already read the number of bots keeps it until its next UpdateValues.
    const auto setDensity = [this, &state](float density) {
        state.SetDensity(density);
        VandorDebugger::TryRefresh(this);
    };
    group.LabelField("Max Bots: ", [this] { return GetBotsNumber(); });
    group.LabelField("Density per unit^2: ", [&state] { return fmt::format("{:.4f}", state.CurrentDensity()); });
    group.FloatField("Override", state.CurrentDensity(), setDensity);
    group.ButtonField("Reset Density", [&state, setDensity] { setDensity(state.Config().initialBotsPerSquareUnit); });
}

} // namespace Corvel
