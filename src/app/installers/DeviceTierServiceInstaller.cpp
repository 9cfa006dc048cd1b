#include "app/installers/DeviceTierServiceInstaller.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> DeviceTierServiceInstaller::GetServices() const {
    return {
        // TODO(core): RenderScaleService
        // TODO(features): DeviceTierService
    };
}

} // namespace Corvel
