#pragma once

#include "core/services/ServicesInstaller.h"

namespace Corvel {

/// The device tier and the render scale that it sets.
class DeviceTierServiceInstaller final : public ServicesInstaller, public IServiceConstructor {
public:
    std::vector<Factory> GetServices() const override;
    /// Hands the tier service the documents of assets/config/tiers/.
    void Construct(IService& service) override;
};

} // namespace Corvel
