#pragma once

#include "chests/ChestType.h"
#include "core/services/IService.h"
#include "economy/CurrencyAmount.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

class Node;
class RectTransform;
struct SkinNotificationModel;

/// What a chest holds.
// TODO(chests): the contents
struct ChestPrize final : Object {
    explicit ChestPrize(ChestType chest) : Chest(chest) {}

    ChestType Chest;
};

/// Queues chests and opens them.
// TODO(chests): everything; as it stands a chest closes at once and holds nothing, and none can be opened for a price
class ChestsController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool CheckAndShow() { return false; }
    /// Whether a chest that is paid for would open and give its prize.
    bool CanOpenChests() const { return false; }
    /// A chest is open, or chests wait in the queue.
    bool IsChestFlowActive() const { return false; }
    Ref<ChestPrize> PreSave(ChestType chestType) { return MakeRef<ChestPrize>(chestType); }
    /// Keeps the reveal of a skin as a pending prize, until it is shown.
    void PreSave(ChestType /*chestType*/, const std::string& /*skinId*/) {}
    void Open(CurrencyAmount /*chest*/, const std::string& /*source*/, const Action& onClosed,
              const Ref<ChestPrize>& /*forcePrize*/, const Handle<RectTransform>& /*origin*/) {
        if (onClosed) {
            onClosed();
        }
    }
    void Open(ChestType chestType, const std::string& source, const Action& onClosed, const Ref<ChestPrize>& forcePrize,
              const Handle<Node>& /*origin*/, bool /*paidChest*/) {
        Open({Currency::CHEST, static_cast<int>(chestType)}, source, onClosed, forcePrize, {});
    }
    /// Reveals the skins of the model one after another.
    void Open(ChestType /*chestType*/, const std::string& /*source*/, const SkinNotificationModel& /*skins*/,
              const Action& onClosed) {
        if (onClosed) {
            onClosed();
        }
    }
};

} // namespace Corvel
