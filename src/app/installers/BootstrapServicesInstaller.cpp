/*
 * Lists the factories for the game flow, the scene handlers, links and shortcuts, and several
 * debugging tools. Nearly all use the shared Create template; the shortcuts service has a function
 * of its own, as it must be given its platform first. Asking for the list creates no service: that
 * happens when a factory is called.
 */
#include "app/installers/BootstrapServicesInstaller.h"

#include "appservices/shortcuts/IShortcutsPlatform.h"
#include "appservices/shortcuts/ShortcutRouter.h"
#include "appservices/shortcuts/ShortcutsService.h"
#include "core/assets/BundlesPrewarmDebugger.h"
#include "features/cohorts/FeatureCohortsDebugger.h"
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

namespace {

// Takes no arguments and returns a Ref<Object>, which lets it stand in the list beside the Create
// entries.
Ref<Object> CreateShortcutsService() {
    const auto service = MakeRef<ShortcutsService>();
    // Done before the service is returned, so whoever receives it never holds one without its
    // platform.
    service->Construct(std::make_shared<DesktopShortcutsPlatform>());
    return service;
}

} // namespace

std::vector<ServicesInstaller::Factory> BootstrapServicesInstaller::GetServices() const {
    return {
        Create<GameFlowController>,     Create<CoreScenesHandler>,
        Create<GameplayScenesHandler>,  Create<TeamBattleSceneHandler>,
        Create<PartySceneHandler>,      Create<LoadDebuggingController>,
        Create<DeepLinkService>,        Create<ShortcutRouter>,
        CreateShortcutsService,         Create<ShaderPrewarmDebuggingController>,
        Create<BundlesPrewarmDebugger>, Create<RuntimeProfilerDebugger>,
        Create<PauseController>,        Create<ConnectionHandler>,
        Create<FeatureCohortsDebugger>,
    };
}

} // namespace Corvel
