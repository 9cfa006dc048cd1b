#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The live event that rewards kills.
// TODO(meta/events): everything but what the match calls; be an IHomeEventButtonOwner
class KillToWinController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool IsActive() const { return false; }
    void RegisterKill() {}
    bool CheckAndShow() { return false; }
};

} // namespace Corvel
