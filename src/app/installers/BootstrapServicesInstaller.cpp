#include "app/installers/BootstrapServicesInstaller.h"

#include "core/assets/BundlesPrewarmDebugger.h"
#include "flow/GameFlowController.h"
#include "flow/LoadDebuggingController.h"
#include "flow/scenes/CoreScenesHandler.h"
#include "flow/scenes/GameplayScenesHandler.h"
#include "gameplay/match/ConnectionHandler.h"
#include "gameplay/match/PauseController.h"
#include "online/views/profiler/RuntimeProfilerDebugger.h"
#include "qa/prewarm/ShaderPrewarmDebuggingController.h"
#include "social/deeplinks/DeepLinkService.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> BootstrapServicesInstaller::GetServices() const {
    return {
        Create<GameFlowController>,
        Create<CoreScenesHandler>,
        Create<GameplayScenesHandler>,
        Create<TeamBattleSceneHandler>,
        Create<PartySceneHandler>,
        Create<LoadDebuggingController>,
        Create<DeepLinkService>,
        // TODO(appservices/shortcuts): ShortcutRouter
        // TODO(appservices/shortcuts): ShortcutsService
        Create<ShaderPrewarmDebuggingController>,
        Create<BundlesPrewarmDebugger>,
        Create<RuntimeProfilerDebugger>,
        Create<PauseController>,
        Create<ConnectionHandler>,
    };
}

} // namespace Corvel
