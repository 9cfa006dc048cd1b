#pragma once

#include "core/services/IService.h"
#include "engine/data/DateTime.h"

namespace Corvel {

/// The game's date and time, for everything that is scheduled or expires: `CachedService<ITimeController>`.
class ITimeController : public IService {
public:
    virtual DateTime LocalNow() = 0;
    virtual DateTime UtcNow() = 0;
    /// The clock has been corrected against a server.
    virtual bool IsSynced() const = 0;
    /// It has given that up, and runs on this machine's time.
    virtual bool IsUnavailable() const = 0;
    virtual void StartSync() = 0;
    virtual void StopSync() = 0;

    void OnServiceInitialize() override {}

    /// The registered clock's time, or this machine's while none is registered (before start-up, in tools).
    static DateTime LocalNowOrDevice();
    static DateTime UtcNowOrDevice();

protected:
    ~ITimeController() = default;
};

} // namespace Corvel
