#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class PartyModeService;

/// Shows in the lobby that playing with friends brings bonus trophies, once the party holds two people.
class TrophyBonusIndicator final : public Component {
public:
    static constexpr float PopSeconds = 0.2f;

    std::vector<Handle<Node>> Roots;
    /// Shown only while the bonus does not apply.
    std::vector<Handle<Node>> HideOnBonusActive;

private:
    void OnWake() override;
    void OnUpdate() override;

    CachedService<PartyModeService> _party;
    bool _isBonusActive = false;
};

/// "+" and the number of bonus trophies for a game with friends.
class BonusTrophiesCountLabel final : public Component {
private:
    void OnWake() override;
};

} // namespace Corvel
