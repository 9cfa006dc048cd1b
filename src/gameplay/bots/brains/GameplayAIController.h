#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Corvel {

enum class ChooseDestinationReasons { Default, OnZoneEnter };

/// Holds a bot's brain.
// TODO(gameplay/bots): everything but what the player calls
class GameplayAIController final : public Component {
public:
    bool IsActive() const { return false; }
    Vector3 GetCurrentDestination() { return {}; }
    void ChooseDestinations(ChooseDestinationReasons) {}
    void ResetForReuse() {}
};

} // namespace Corvel
