#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Puts the profiler overlay on top of whatever scene is showing, from the debug menu.
class RuntimeProfilerDebugger final : public Object, public IService, public IDebuggable {
public:
    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;
};

} // namespace Corvel
