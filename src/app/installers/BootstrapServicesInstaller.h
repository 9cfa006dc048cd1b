#pragma once

#include "core/services/ServicesInstaller.h"

namespace Corvel {

/// The game flow and what it needs to load scenes.
class BootstrapServicesInstaller final : public ServicesInstaller {
public:
    std::vector<Factory> GetServices() const override;
};

} // namespace Corvel
