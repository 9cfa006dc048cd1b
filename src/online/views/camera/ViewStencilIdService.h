#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <map>

namespace Corvel::Online {

/// Gives each player of the match a stencil number, so that the zones and trails of different players keep apart.
/// Numbers are never handed back during a match.
class ViewStencilIdService final : public Object, public IService {
public:
    static constexpr int MaxSlots = 31;

    void OnServiceInitialize() override {}

    /// 1 to 31; past 31 players numbers repeat, which is logged each time.
    int GetSlot(int playerId);

private:
    std::map<int, int> _slots;
};

} // namespace Corvel::Online
