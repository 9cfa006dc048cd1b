#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "online/party/MultiplayerGameMode.h"
#include "online/simulation/model/RuntimeConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

/// What the loading screen shows while a party match of one mode loads.
struct GameModeLoadingSettings {
    MultiplayerGameMode GameMode = MultiplayerGameMode::PaintBrawl;
    /// The key of a sprite.
    std::string MaskSprite;
};

/// The party's choice of online mode, with the match configuration of each mode. The party service makes guests
/// follow the host's choice; the lobby shows it.
class PartyModeSelector final : public Component, public IService {
public:
    /// With the newly selected mode.
    Event<MultiplayerGameMode> OnGameModeChanged;

    void OnServiceInitialize() override {}

    /// Replaces the configurations; the current choice stays until the next `Select`.
    void SetConfigs(std::vector<Simulation::RuntimeConfig> configs);

    /// None when no configuration is for that mode.
    const Simulation::RuntimeConfig* GetConfig(MultiplayerGameMode mode) const;
    /// Logs an error and keeps the choice when the mode has no configuration.
    void Select(MultiplayerGameMode mode);
    /// The modes that have a configuration, in the order they were given.
    void GetAvailableModes(std::vector<MultiplayerGameMode>& result) const;
    const GameModeLoadingSettings* GetCurrentModeLoadingSettings() const;

    /// None until the first selection.
    const Simulation::RuntimeConfig* CurrentConfig() const;
    MultiplayerGameMode CurrentGameMode() const { return _currentGameMode; }

private:
    void OnWake() override;

    std::vector<Simulation::RuntimeConfig> _configs;
    std::vector<GameModeLoadingSettings> _loadingSettings;
    std::optional<std::size_t> _current;
    MultiplayerGameMode _currentGameMode = MultiplayerGameMode::PaintBrawl;
};

} // namespace Corvel
