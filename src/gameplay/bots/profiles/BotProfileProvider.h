#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

struct ProfileMappingModel {};
using PhasesMapping = std::vector<ProfileMappingModel>;

/// Hands out the profiles of bots.
// TODO(gameplay/bots): everything but what territory calls
class BotProfileProvider final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    PhasesMapping GetCurrentMapping() const { return {}; }
};

} // namespace Corvel
