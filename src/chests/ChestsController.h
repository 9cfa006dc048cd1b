#pragma once

#include "core/services/IService.h"
#include "economy/CurrencyAmount.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

class RectTransform;

/// What a chest holds.
// TODO(chests): the contents
struct ChestPrize final : Object {
    explicit ChestPrize(ChestType chest) : Chest(chest) {}

    ChestType Chest;
};

/// Queues chests and opens them.
// TODO(chests): everything; as it stands a chest closes at once and holds nothing
class ChestsController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool CheckAndShow() { return false; }
    /// A chest is open, or chests wait in the queue.
    bool IsChestFlowActive() const { return false; }
    Ref<ChestPrize> PreSave(ChestType chestType) { return MakeRef<ChestPrize>(chestType); }
    void Open(CurrencyAmount /*chest*/, const std::string& /*source*/, const Action& onClosed,
              const Ref<ChestPrize>& /*forcePrize*/, const Handle<RectTransform>& /*origin*/) {
        if (onClosed) {
            onClosed();
        }
    }
};

} // namespace Corvel
