/*
 * Keeps the list of match configurations and the index of the chosen one. Waking fills the list
 * from the simulation assets, Select moves the index and raises the event, and the getters read
 * from both. The game mode has a value from the start while the index is empty, so a mode is known
 * before any configuration is chosen.
 */
#include "online/lobby/modes/PartyModeSelector.h"

#include "engine/data/Enum.h"
#include "engine/runtime/Log.h"
#include "online/simulation/content/SimulationAssets.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

// GetAvailableModes returns this order after waking, and a mode missing here gets no configuration
// from OnWake.
constexpr MultiplayerGameMode Modes[] = {MultiplayerGameMode::PaintBrawl, MultiplayerGameMode::TeamBattle};

// The cast holds only while both enums give a mode the same number.
MultiplayerGameMode ModeOf(const Simulation::RuntimeConfig& config) {
    return static_cast<MultiplayerGameMode>(config.GameMode);
}

} // namespace

void PartyModeSelector::OnWake() {
    // Configurations handed over before waking are kept.
    if (!_configs.empty()) {
        return;
    }
    // The authored configuration of each online mode, which the party completes for each match.
    const auto assets = Simulation::SimulationAssets::Load();
    std::vector<Simulation::RuntimeConfig> configs;
    for (const MultiplayerGameMode mode : Modes) {
        configs.push_back(assets->ConfigFor(static_cast<Simulation::MultiplayerGameMode>(mode)));
    }
    SetConfigs(std::move(configs));
    _loadingSettings = {{MultiplayerGameMode::PaintBrawl, "paint"}, {MultiplayerGameMode::TeamBattle, "swords"}};
}

void PartyModeSelector::SetConfigs(std::vector<Simulation::RuntimeConfig> configs) {
    // Read before the list is replaced, because CurrentConfig looks the index up in it. The mode
    // is remembered rather than the index, since the new list may be ordered differently:
    // TeamBattle may move from 1 to 0. If the new list lacks the mode, CurrentConfig is null until
    // the next Select.
    const auto current = CurrentConfig() ? std::optional(_currentGameMode) : std::nullopt;
    _configs = std::move(configs);
    _current.reset();
    if (current) {
        for (std::size_t i = 0; i < _configs.size(); ++i) {
            if (ModeOf(_configs[i]) == *current) {
                _current = i;
                break;
            }
        }
    }
}

// The pointer leads into the list and dies with the next SetConfigs.
const Simulation::RuntimeConfig* PartyModeSelector::GetConfig(MultiplayerGameMode mode) const {
    for (const auto& config : _configs) {
        if (ModeOf(config) == mode) {
            return &config;
        }
    }
    return nullptr;
}

void PartyModeSelector::Select(MultiplayerGameMode mode) {
    const Simulation::RuntimeConfig* config = GetConfig(mode);
    if (!config) {
        Log::Error(fmt::format("[PartyModeSelector] No RuntimeConfig assigned for {}.", Enum::Name(mode)));
        return;
    }
    // The mode alone can't tell a repeat: it starts as PaintBrawl, so the first Select of
    // PaintBrawl must still pass and raise the event.
    if (mode == _currentGameMode && config == CurrentConfig()) {
        return;
    }
    // The distance from the start of the list is the index. It is stored before the event, so
    // listeners already read the new choice.
    _current = static_cast<std::size_t>(config - _configs.data());
    _currentGameMode = mode;
    OnGameModeChanged.Raise(mode);
}

void PartyModeSelector::GetAvailableModes(std::vector<MultiplayerGameMode>& result) const {
    result.clear();
    for (const auto& config : _configs) {
        result.push_back(ModeOf(config));
    }
}

const GameModeLoadingSettings* PartyModeSelector::GetCurrentModeLoadingSettings() const {
    for (const auto& settings : _loadingSettings) {
        if (settings.GameMode == _currentGameMode) {
            return &settings;
        }
    }
    return nullptr;
}

const Simulation::RuntimeConfig* PartyModeSelector::CurrentConfig() const {
    return _current ? &_configs[*_current] : nullptr;
}

} // namespace Corvel
