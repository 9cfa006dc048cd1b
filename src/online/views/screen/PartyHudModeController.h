#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "online/simulation/model/Types.h"

#include <vector>

namespace Corvel::Online {

class LockstepMatchRunner;

/// Shows the part of the match interface that belongs to the match's mode (the players' ranking in a free-for-all,
/// the team bars and the waiting team mates in a team battle) and hides the other, once the mode is known.
class PartyHudModeController final : public Component {
public:
    struct ModeRoot {
        Simulation::MultiplayerGameMode Mode = Simulation::MultiplayerGameMode::PaintBrawl;
        Handle<Node> Root;
    };

    PartyHudModeController(std::vector<ModeRoot> roots, Handle<Node> minimap)
        : _modeRoots(std::move(roots)), _minimap(std::move(minimap)) {}

    /// Hides both parts until the next verified frame tells the mode: a new match may be of the other one.
    void Restart();
    /// Whether a verified frame has told the mode and the roots follow it.
    bool Resolved() const { return _resolved; }

private:
    void OnEnable() override { Restart(); }
    void OnUpdate() override;
    void TryResolve();

    static constexpr float TeamBattleMinimapScale = 1.15f;

    CachedService<LockstepMatchRunner> _runner;
    std::vector<ModeRoot> _modeRoots;
    Handle<Node> _minimap;
    bool _resolved = false;
};

} // namespace Corvel::Online
