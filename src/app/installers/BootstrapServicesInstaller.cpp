#include "app/installers/BootstrapServicesInstaller.h"

#include "core/assets/BundlesPrewarmDebugger.h"
#include "gameplay/match/ConnectionHandler.h"
#include "gameplay/match/PauseController.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> BootstrapServicesInstaller::GetServices() const {
    return {
        // TODO(flow): GameFlowController
        // TODO(flow): CoreScenesHandler
        // TODO(flow): GameplayScenesHandler
        // TODO(flow): TeamBattleSceneHandler
        // TODO(flow): PartySceneHandler
        // TODO(flow): LoadDebuggingController
        // TODO(social): DeepLinkService
        // TODO(appservices): ShortcutRouter
        // TODO(appservices): ShortcutsService
        // TODO(qa): ShaderPrewarmDebuggingController
        Create<BundlesPrewarmDebugger>,
        Create<PauseController>,
        Create<ConnectionHandler>,
    };
}

} // namespace Corvel
