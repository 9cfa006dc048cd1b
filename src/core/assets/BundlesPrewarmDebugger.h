#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"

#include <string>

namespace Corvel {

class BundlesPrewarmController;

/// The stored switches of the prewarm at boot. Both are on until they are turned off.
class BundlesPrewarmDebugSettings {
public:
    static bool IsEnabled();
    static void SetEnabled(bool isEnabled);
    static bool WaitForBundles();
    static void SetWaitForBundles(bool waits);
};

/// Shows those switches, and how long the prewarm took, in the debug menu.
class BundlesPrewarmDebugger final : public Object, public IService, public IDebuggable, public IDisposable {
public:
    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;
    void Dispose() override;

private:
    std::string GetPrewarmDurationMilliseconds() const;
    void OnPrewarmCompleted();

    CachedService<BundlesPrewarmController> _bundlesPrewarmController;
};

} // namespace Corvel
