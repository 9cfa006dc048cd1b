#include "app/installers/BootstrapServicesInstaller.h"
#include "app/installers/DeviceTierServiceInstaller.h"
#include "app/installers/PreloaderServicesInstaller.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/ServiceHost.h"
#include "appservices/localization/LanguageManager.h"
#include "characters/CharacterPowersBundlePrewarmer.h"
#include "cloudsave/DataSavingController.h"
#include "core/assets/AssetManager.h"
#include "core/assets/BundlesPrewarmController.h"
#include "core/debugger/VandorDebugger.h"
#include "core/lifecycle/AndroidWebViewCrashFixer.h"
#include "core/logging/VandorLogger.h"
#include "core/time/DebugTimeController.h"
#include "core/time/TimeProvider.h"
#include "core/time/TimeSettings.h"
#include "core/time/TrustedTime.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Scenes.h"
#include "features/ABTestLoader.h"
#include "features/FeatureManager.h"
#include "meta/offers/UpdateAvailableController.h"
#include "qa/prewarm/ShaderPrewarmController.h"
#include "qa/savestate/SaveStateController.h"
#include "sdk/QuorvinTallixBehaviour.h"
#include "social/session/NakamaService.h"
#include "ui/kit/parts/KeyboardFocus.h"
#include "ui/kit/parts/PadKeyboard.h"
#include "ui/widgets/UILoadingScreenView.h"
#include "utils/loading/LoadingScreen.h"
#include "utils/loading/LoadingView.h"

namespace Corvel {

void GameScenes::BuildPreloader(Node& root) {
    root.CreateChild("VandorLogger").Add<VandorLogger>();
    Sdk::QuorvinTallixBehaviour::Build(root);
    // The keys reach the privacy page of a first start, before the interface has loaded.
    Scenes::KeepAcrossScenes(Kit::KeyboardFocus::Build(root).Owner());
    Scenes::KeepAcrossScenes(Kit::PadKeyboard::Build(root).Owner());
    FeatureManager::Build(root);
    const TimeSettings time = TimeSettings::Load();
    root.CreateChild("TrustedTime").Add<TrustedTime>(time.ServerEndpoint);
    root.CreateChild("WebViewCrashFixer").Add<AndroidWebViewCrashFixer>();
    root.CreateChild("SaveStateController").Add<SaveStateController>();
    LoadingScreen::BuildForBoot(root);
    // The title card outlives this scene, and fades once the game has loaded.
    Node& cover = *root.Find("Boot");
    cover.Add<UILoadingScreenView>(cover.Add<CanvasGroup>());

    ServiceHost bootstrap(root, ServiceControllerIds::Bootstrap, ServiceLayers::Project);
    bootstrap.Install<BootstrapServicesInstaller>();
    // The player's language, and the side that it reads from, before anything of the scene wakes: the loading screen,
    // the privacy page and a dialog about the update speak it from the first frame.
    bootstrap.Add<LanguageManager>().Owner().SetAsFirstSibling();
    bootstrap.Add<VandorDebugger>();
    auto& prewarm = bootstrap.Add<BundlesPrewarmController>();
    prewarm.AddPrewarmer(prewarm.Owner().CreateChild("CharacterPowers").Add<CharacterPowersBundlePrewarmer>());
    bootstrap.Add<ShaderPrewarmController>();
    bootstrap.Assign(MakeRef<AssetManager>());
    bootstrap.Assign(MakeRef<DebugTimeController>());
    bootstrap.Assign(MakeRef<TimeProvider>(time.Providers));
    bootstrap.Build<LoadingView>();
    bootstrap.Add<NakamaService>();

    ServiceHost services(root, ServiceControllerIds::ProjectPreloader, ServiceLayers::Project);
    services.Install<DeviceTierServiceInstaller>();
    services.Install<PreloaderServicesInstaller>();
    services.Add<ABTestLoader>();
    services.Assign(MakeRef<DataSavingController>());
    services.Assign(MakeRef<UpdateAvailableController>());
}

} // namespace Corvel
