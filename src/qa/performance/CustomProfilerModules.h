#pragma once

namespace Corvel::CustomProfilerModules {

// The performance debugger's first two switches. A profiling build would show these modules; this one only keeps
// the choice.
struct VandorProfilerModule {
    static inline bool Enabled = false;
};

struct ThermalProfilerModule {
    static inline bool Enabled = false;
};

} // namespace Corvel::CustomProfilerModules
