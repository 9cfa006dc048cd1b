/*
 * Lists the render scale and device tier services, and gives the tier service its configuration
 * once it exists. Construct takes any service, picks out the tier service by its type and passes
 * over the rest.
 */
#include "app/installers/DeviceTierServiceInstaller.h"

#include "core/camera/RenderScaleService.h"
#include "engine/data/JsonSerializer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"
#include "features/devicetier/DeviceTierService.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> DeviceTierServiceInstaller::GetServices() const {
    return {Create<RenderScaleService>, Create<DeviceTierService>};
}

void DeviceTierServiceInstaller::Construct(IService& service) {
    // The cast gives null for a service of another type, such as RenderScaleService, which is then
    // left untouched.
    auto* tiers = dynamic_cast<DeviceTierService*>(&service);
    if (!tiers) {
        return;
    }
    Log::Guard([tiers] {
        // All three files are read before the service's own Construct is entered, so if one load
        // throws, that Construct does not run at all. The overrides are passed on as they are
        // read, while the segments and the performance table are parsed into their types here.
        tiers->Construct(
            JsonSerializer::LoadAsset<DeviceTierSegmentConfiguration>("config/tiers/segments.json"),
            {Files::Read(Paths::Asset("config/tiers/overrides.json"))},
            JsonSerializer::LoadAsset<DeviceTierPerformanceConfiguration>("config/tiers/performance.json"));
    });
}

} // namespace Corvel
