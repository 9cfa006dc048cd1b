#pragma once

#include "core/services/ServicesInstaller.h"

namespace Corvel {

/// The services that run from the first scene on.
class PreloaderServicesInstaller final : public ServicesInstaller {
public:
    std::vector<Factory> GetServices() const override;
};

} // namespace Corvel
