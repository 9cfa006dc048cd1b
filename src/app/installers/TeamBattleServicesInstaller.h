#pragma once

#include "core/services/ServicesInstaller.h"

namespace Corvel {

/// The services of the team battle's arena.
class TeamBattleServicesInstaller final : public ServicesInstaller {
public:
    std::vector<Factory> GetServices() const override;
};

} // namespace Corvel
