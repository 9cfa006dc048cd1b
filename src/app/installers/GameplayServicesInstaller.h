#pragma once

#include "core/services/ServicesInstaller.h"

namespace Corvel {

/// The services of the offline match.
class GameplayServicesInstaller final : public ServicesInstaller {
public:
    std::vector<Factory> GetServices() const override;
};

} // namespace Corvel
