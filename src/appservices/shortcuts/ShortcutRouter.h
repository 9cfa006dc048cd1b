#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Acts on the launcher's shortcuts.
// TODO(appservices/shortcuts): everything but what the home screen calls
class ShortcutRouter final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void OnHomeShown() {}
};

} // namespace Corvel
