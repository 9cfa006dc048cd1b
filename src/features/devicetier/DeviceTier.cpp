#include "features/devicetier/DeviceTier.h"

namespace Corvel {

DeviceTier DeviceTierMapping::Current() {
    // TODO(features): ask the tier service
    return DeviceTier::High;
}

} // namespace Corvel
