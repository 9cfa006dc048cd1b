#pragma once

#include "core/services/ServicesInstaller.h"

namespace Corvel {

/// The device tier and the render scale that it sets.
class DeviceTierServiceInstaller final : public ServicesInstaller {
public:
    std::vector<Factory> GetServices() const override;
};

} // namespace Corvel
