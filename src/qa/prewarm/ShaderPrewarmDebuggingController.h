#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The stored switch that has the shader prewarmer report its counts and times.
class ShaderPrewarmDebugSettings {
public:
    static bool LogPrewarming();
    static void SetLogPrewarming(bool isOn);
};

/// Puts that switch into the debug menu. It takes effect at the next start.
class ShaderPrewarmDebuggingController final : public Object, public IService, public IDebuggable {
public:
    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;
};

} // namespace Corvel
