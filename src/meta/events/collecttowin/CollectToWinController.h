#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The live event that rewards collecting.
// TODO(meta/events): everything; be an IHomeEventButtonOwner
class CollectToWinController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}
};

} // namespace Corvel
