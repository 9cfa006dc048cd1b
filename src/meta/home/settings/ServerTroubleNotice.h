#pragma once

#include "backend/client/transport/ServerTrouble.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/scene/Component.h"

#include <string>

namespace Corvel {

class UIController;
class UIScreenView;

/// Tells the player, once each, why the game plays offline when its server turned it away. It lies in the home's
/// scene, which is not yet the active one while the game loads. What comes during a match or a bonus round waits for
/// the next screen after it, so that no notice stands over play that goes on beneath it.
class ServerTroubleNotice final : public Component, public IService {
public:
    void OnServiceInitialize() override;

    /// What the player is told of a report.
    static std::string MessageOf(const Backend::ServerTroubleReport& report);

private:
    void TellUntold();
    void Tell(const Backend::ServerTroubleReport& report);
    void OnScreenOpened(const Handle<UIScreenView>& screen);

    CachedService<UIController> _ui;
};

} // namespace Corvel
