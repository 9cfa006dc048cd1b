#pragma once

#include "backend/client/transport/ServerTrouble.h"
#include "core/services/IService.h"
#include "engine/scene/Component.h"

#include <string>

namespace Corvel {

/// Tells the player, once each, why the game plays offline when its server turned it away. It lies in the home's
/// scene, which is not yet the active one while the game loads.
class ServerTroubleNotice final : public Component, public IService {
public:
    void OnServiceInitialize() override;

    /// What the player is told of a report.
    static std::string MessageOf(const Backend::ServerTroubleReport& report);

private:
    void TellUntold();
    void Tell(const Backend::ServerTroubleReport& report);
};

} // namespace Corvel
