/*
 * Answers with the running service's tier, and with High while the service is absent or has not
 * yet resolved one.
 */
#include "features/devicetier/DeviceTier.h"

#include "core/services/CachedService.h"
#include "features/devicetier/DeviceTierService.h"

namespace Corvel {

DeviceTier DeviceTierMapping::Current() {
    static const CachedService<DeviceTierService> cached;
    const Handle<DeviceTierService>& service = cached.TryGet();
    return service ? Normalize(service->CurrentTier()) : DeviceTier::High;
}

} // namespace Corvel
