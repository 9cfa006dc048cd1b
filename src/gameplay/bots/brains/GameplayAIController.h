#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "gameplay/bots/profiles/BotProfileProvider.h"

namespace Corvel {

class BotProfileModel;
class Player;
enum class ChooseDestinationReasons { Default, OnZoneEnter };

/// Holds a bot's brain.
// TODO(gameplay/bots): everything but what the player calls
class GameplayAIController final : public Component {
public:
    bool IsActive() const { return false; }
    Vector3 GetCurrentDestination() { return {}; }
    void ChooseDestinations(ChooseDestinationReasons) {}
    void ResetForReuse() {}
    void Initialize(Player&, PhasesMapping) {}
    void ApplyProfile(const Ref<BotProfileModel>&) {}
    void InvalidatePathfinding() {}
    void SetBackToZone() {}
    std::string GetCurrentProfile() const { return "Default"; }
};

} // namespace Corvel
