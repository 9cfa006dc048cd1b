#pragma once

#include "core/services/ServicesInstaller.h"

namespace Corvel {

/// The services of the "Main" scene.
class SceneMainServicesInstaller final : public ServicesInstaller {
public:
    std::vector<Factory> GetServices() const override;
};

} // namespace Corvel
