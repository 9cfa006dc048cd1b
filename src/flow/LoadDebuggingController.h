#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Keeps the memory budget for loading, in kilobytes, where a tester can change it.
class LoadDebuggingController final : public Object, public IService, public IDebuggable {
public:
    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    static int MemoryBudget();
    static int ClampMemoryBudget(int value);
    /// Also mends a stored value that is too small.
    void ApplyMemoryBudget();
    void SetMemoryBudget(int value);
    int LiveMemoryBudget() const { return _liveMemoryBudget; }

private:
    int _liveMemoryBudget = 0;
};

} // namespace Corvel
