#include "sdk/core/CorePackage.h"

#include "engine/object/Object.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Application.h"
#include "sdk/core/CoreSettings.h"
#include "sdk/core/connectivity/ConnectivityProvider.h"
#include "sdk/core/connectivity/ConnectivityService.h"
#include "sdk/core/connectivity/IConnectivityService.h"
#include "sdk/core/diagnostics/DiagnosticsService.h"
#include "sdk/core/services/QuorvinTallixServices.h"
#include "sdk/core/storage/CompressedFileSystem.h"
#include "sdk/core/storage/FileKeychainService.h"
#include "sdk/core/storage/ICompressedFileSystem.h"
#include "sdk/core/storage/IKeychainService.h"
#include "sdk/core/time/ITrustedTimeService.h"
#include "sdk/core/time/TrustedTimeService.h"
#include "utils/LaunchEnvironment.h"

#include <memory>
#include <string>

namespace Corvel::Sdk {
namespace {

Ref<ConnectivityProvider> SelectConnectivityProvider(const CoreSettings& settings) {
    const float interval = static_cast<float>(settings.PollingIntervalMs) / 1000.f;
    if (settings.EnableConnectivityService && !settings.ConnectivityProbeUrl.empty()) {
        return MakeRef<ConnectivityProbeProvider>(interval, settings.ConnectivityProbeUrl,
                                                  settings.ConnectivityProbeExpectedResponse,
                                                  settings.RequestTimeoutSeconds);
    }
    return MakeRef<ApplicationReachabilityProvider>(interval);
}

/// The game's own server tells the time too, where it serves the SDK's services; an address set in the settings file
/// stands.
std::string TimeServiceAddress(const CoreSettings& settings) {
    return settings.TimeServiceUrl.empty() ? LaunchEnvironment::SdkHost() : settings.TimeServiceUrl;
}

} // namespace

void CorePackage::BootstrapRuntime() {
    QuorvinTallixServices::Add(std::make_shared<PackageRegistry>());
    QuorvinTallixServices::Add(std::make_shared<DiagnosticsService>(CoreSettings::LoadOrDefault().Logs));
}

void CorePackage::RegisterPackage() {
    QuorvinTallixServices::Get<PackageRegistry>()->GetOrAddPackage<CorePackage>();
}

void CorePackage::InitializePackages() {
    QuorvinTallixServices::Get<PackageRegistry>()->Initialize();
}

void CorePackage::ShutdownPackages() {
    QuorvinTallixServices::Get<PackageRegistry>()->Shutdown();
    QuorvinTallixServices::DisposeAll();
}

void CorePackage::Initialize() {
    Application::Quitting().Subscribe(&ShutdownPackages);
    const CoreSettings& settings = CoreSettings::LoadOrDefault();

    const auto connectivity = MakeRef<ConnectivityService>(SelectConnectivityProvider(settings));
    QuorvinTallixServices::Add(Ref<IConnectivityService>(connectivity));
    QuorvinTallixServices::Add(Ref<ITrustedTimeService>(
        MakeRef<TrustedTimeService>(connectivity, settings.DateServerUrls, TimeServiceAddress(settings))));

    const auto keychain = std::make_shared<FileKeychainService>(Paths::Data("secrets/keychain.dat"));
    QuorvinTallixServices::Add(std::shared_ptr<IKeychainService>(keychain));
    QuorvinTallixServices::Add(
        std::shared_ptr<ICompressedFileSystem>(std::make_shared<CompressedFileSystem>(keychain)));
}

} // namespace Corvel::Sdk
