#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"

namespace Corvel {

/// An example of a plain service. It has no frame callbacks of its own: whoever needs them calls it.
class SimpleManagerService final : public Object, public IService {
public:
    Event<> ValueChanged;

    void OnServiceInitialize() override {}
    void Update() { ValueChanged.Raise(); }
};

} // namespace Corvel
