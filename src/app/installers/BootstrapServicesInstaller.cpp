#include "app/installers/BootstrapServicesInstaller.h"

#include "core/assets/BundlesPrewarmDebugger.h"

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
        // TODO(gameplay/match): PauseController
        // TODO(gameplay/match): ConnectionHandler
    };
}

} // namespace Corvel
