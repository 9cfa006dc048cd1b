#include "backend/storage/StorageContext.h"

#include "backend/client/package/BackendWaits.h"
#include "backend/client/package/NakamaApiService.h"
#include "backend/identity/IdentityService.h"
#include "backend/storage/CloudStorageLogger.h"
#include "engine/data/Enum.h"
#include "engine/runtime/Time.h"
#include "sdk/core/connectivity/IConnectivityService.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel::Backend {
namespace {

template <class Pointer>
void Require(const Pointer& dependency, const char* name) {
    if (!dependency) {
        throw std::invalid_argument(fmt::format("The storage service needs its {}", name));
    }
}

const StorageDependencies& Checked(const StorageDependencies& dependencies) {
    Require(dependencies.ApiService, "apiService");
    Require(dependencies.Client, "client");
    Require(dependencies.Identity, "identityService");
    Require(dependencies.CompressedFileSystem, "compressedFileSystem");
    Require(dependencies.TypeRegistry, "storageTypeRegistry");
    Require(dependencies.Settings, "settings");
    Require(dependencies.TrackerRegistry, "trackerRegistry");
    return dependencies;
}

} // namespace

StorageContext::StorageContext(const StorageDependencies& dependencies)
    : _dependencies(Checked(dependencies)),
      Settings(*dependencies.Settings),
      Trackers(*dependencies.TrackerRegistry),
      Definitions(*dependencies.TypeRegistry),
      Files(dependencies.CompressedFileSystem, Settings.Compression),
      Conflicts(dependencies.TypeRegistry) {}

void StorageContext::RequireClient() const {
    if (!_dependencies.Client->IsReady()) {
        throw std::logic_error(
            "ISyncedStorageClient is not initialized. Call NakamaPackage.InitializeServerAsync() first.");
    }
}

ISyncedStorageClient& StorageContext::GetClient() const {
    RequireClient();
    if (const std::string userId = UserId(); !userId.empty() && userId != OwnershipVerifiedUserId) {
        throw OperationCancelled();
    }
    return *_dependencies.Client;
}

std::string StorageContext::InstallationId() const {
    return _dependencies.Identity->GetInstallationId();
}

bool StorageContext::IsUserAuthenticated() const {
    return _dependencies.ApiService->IsUserAuthenticated();
}

std::string StorageContext::UserId() const {
    return _dependencies.ApiService->UserId();
}

Task<> StorageContext::WaitBeforeRetryAsync(std::string what, Sdk::BackOffDelay delay, int budgetMs,
                                            CancellationToken token) const {
    const DateTime cycleDeadlineUtc = ConnectivityAwaiter::StartCycleDeadlineUtc(budgetMs);
    co_await delay.Elapsed;

    const auto& connectivity = _dependencies.ConnectivityService;
    const int remainingMs = ConnectivityAwaiter::RemainingMs(cycleDeadlineUtc);
    if (!connectivity || connectivity->CurrentState() == Sdk::NetworkState::Connected || remainingMs == 0) {
        co_return;
    }
    CloudStorageLogger::Service().Info(
        fmt::format("{} retry waiting on connectivity ({}); up to {}ms remaining in cycle budget (cap {}ms).", what,
                    Enum::Name(connectivity->CurrentState()), remainingMs, budgetMs));
    co_await ConnectivityAwaiter::WaitForConnectedAsync(connectivity, remainingMs, token);
}

int MillisecondsSince(double start) {
    return static_cast<int>((Clock::Monotonic() - start) * 1000.0);
}

} // namespace Corvel::Backend
