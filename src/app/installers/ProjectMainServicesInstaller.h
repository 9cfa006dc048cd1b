#pragma once

#include "core/services/ServicesInstaller.h"

namespace Corvel {

/// The services that last from the end of loading to the quit.
class ProjectMainServicesInstaller final : public ServicesInstaller {
public:
    std::vector<Factory> GetServices() const override;
};

} // namespace Corvel
