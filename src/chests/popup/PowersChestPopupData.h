#pragma once

#include "chests/cards/PowersChestOpenModel.h"
#include "ui/framework/UIViewData.h"

#include <memory>

namespace Corvel {

class Node;

enum class PowersChestPopupMode {
    /// The chest and its taps, or a reveal of cards when the model says so.
    Normal = 0,
    /// Straight to the discovery of the new character.
    Discovered = 1,
    /// Straight to the reveal of the classic skin.
    SkinDiscovery = 2,
};

/// What the card chest popup plays. The popup writes the rarity, the cards and the equip choice back into the model.
struct PowersChestPopupData : PopupData {
    std::shared_ptr<PowersChestOpenModel> OpenModel;
    Action CompletedCallback;
    /// What the chest flies out of.
    Handle<Node> UiOrigin;
    PowersChestPopupMode Mode = PowersChestPopupMode::Normal;
};

} // namespace Corvel
