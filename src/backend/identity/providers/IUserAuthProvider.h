#pragma once

#include "engine/async/Task.h"

#include <string>

namespace Corvel::Backend {

enum class AuthProviderType { None, Google, GoogleSignIn, Apple, AppleGameCenter, Mock };

/// A player's account with a platform, and the token with which the server can verify it.
struct UserAuthInfo {
    std::string UserId;
    std::string Token;
};

struct UserAuthInfoResult {
    bool Success = false;
    Backend::UserAuthInfo UserAuthInfo;
    std::string Error;

    static UserAuthInfoResult Succeeded(Backend::UserAuthInfo info) { return {true, std::move(info)}; }
    static UserAuthInfoResult Failed(std::string error) { return {.Error = std::move(error)}; }
};

/// Signs the player in to a platform's own accounts.
class IUserAuthProvider : public Object {
public:
    virtual std::string ProviderId() const = 0;
    virtual Task<UserAuthInfoResult> AuthenticateAsync(CancellationToken token) = 0;
};

/// Stands in where no platform can be asked.
class NullUserAuthProvider final : public IUserAuthProvider {
public:
    std::string ProviderId() const override { return "None"; }

    Task<UserAuthInfoResult> AuthenticateAsync(CancellationToken /*token*/) override {
        return FromResult(UserAuthInfoResult::Failed("User authentication is not available on this platform."));
    }
};

} // namespace Corvel::Backend
