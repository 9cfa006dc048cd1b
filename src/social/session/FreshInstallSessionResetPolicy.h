#pragma once

#include "backend/client/records/NakamaEnvironment.h"

#include <memory>

namespace Corvel::Sdk {
class IKeychainService;
}

namespace Corvel::Backend {
class IdentityService;
class NakamaApiService;
} // namespace Corvel::Backend

namespace Corvel {

/// Keeps the backend client from starting with a session that an earlier install, or another environment, left in the
/// keychain.
class FreshInstallSessionResetPolicy {
public:
    static constexpr const char* PendingInstallResetKey = "nakama.sdk.pending_install_reset";
    static constexpr const char* TokenEnvironmentKey = "nakama.token_environment";

    /// Must run before anything has asked for the device's ids.
    static void ObserveBeforeSdkBoot();
    static bool IsResetPending();

    FreshInstallSessionResetPolicy(std::shared_ptr<Backend::NakamaApiService> api,
                                   std::shared_ptr<Sdk::IKeychainService> keychain,
                                   std::shared_ptr<Backend::IdentityService> identity,
                                   Backend::NakamaEnvironment environment);

    /// Whether the client may start. After a failure it can be asked again.
    bool Prepare();

private:
    bool DiscardSession();
    void EnsureSessionEnvironment();

    std::shared_ptr<Backend::NakamaApiService> _api;
    std::shared_ptr<Sdk::IKeychainService> _keychain;
    std::shared_ptr<Backend::IdentityService> _identity;
    Backend::NakamaEnvironment _environment;
    bool _isPrepared = false;
};

} // namespace Corvel
