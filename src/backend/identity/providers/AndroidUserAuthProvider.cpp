/*
 * Signs the player in through the platform's games client and returns the user id with a server
 * code as the token. AuthenticateAsync starts the client if needed, shows the sign-in only when
 * the player is not signed in, then asks for the code. Waits on the platform are bounded, and a
 * missing answer becomes an ordinary failed result.
 */
#include "backend/identity/providers/AndroidUserAuthProvider.h"

#include "backend/identity/IdentityLogger.h"
#include "backend/identity/IdentitySettingsAsset.h"
#include "engine/async/Waits.h"
#include "engine/data/DateTime.h"
#include "engine/data/Enum.h"

#include <fmt/format.h>

namespace Corvel::Backend {

namespace {

constexpr std::string_view Tag = "AndroidUserAuthProvider";
// Applies to each wait separately, so a sign-in and a code request can together take about 60
// seconds.
constexpr float PlatformAnswerSeconds = 30.f;

/// The platform cannot be told to stop, so a late answer is only ignored.
template <class T>
Task<T> AnswerInTimeAsync(Task<T> answer, CancellationToken token) {
    try {
        // A timeout or a cancellation gives T(), which is false for the sign-in and an empty text
        // for the code. The caller treats both as failure. Other exceptions pass through.
        co_return co_await Wait::Within(answer, PlatformAnswerSeconds, token) ? answer.Result() : T();
    } catch (const OperationCancelled&) {
        co_return T();
    }
}

} // namespace

AndroidUserAuthProvider::AndroidUserAuthProvider(std::shared_ptr<IPlatformGamesClient> client)
    : _client(std::move(client)) {
    InitializePlayGames();
}

void AndroidUserAuthProvider::InitializePlayGames() {
    if (_isInitialized || !_client) {
        return;
    }
    try {
        _client->Activate(IdentitySettingsAsset::Load().GooglePlayProfileDialogOnLaunch);
        // Set only after Activate returns. If it throws, the flag stays false and the next
        // AuthenticateAsync tries again.
        _isInitialized = true;
        IdentityLogger::Auth().InfoTag(Tag, "Play Games initialized successfully");
    } catch (const std::exception& error) {
        IdentityLogger::Auth().ErrorTag(Tag, fmt::format("Failed to initialize Play Games: {}", error.what()));
    }
}

Task<UserAuthInfoResult> AndroidUserAuthProvider::AuthenticateAsync(CancellationToken token) {
    InitializePlayGames();
    if (!_isInitialized) {
        co_return UserAuthInfoResult::Failed("Google Play Games is not initialized.");
    }
    // Held until the coroutine ends, so it covers both waits. A second call meanwhile is refused,
    // not queued.
    const AsyncSemaphore::Permit permit = _signIn.TryAcquire();
    if (!permit) {
        co_return UserAuthInfoResult::Failed("Authentication already in progress.");
    }
    if (!IsAuthenticated() && !co_await AnswerInTimeAsync(SignInManuallyAsync(), token)) {
        co_return UserAuthInfoResult::Failed("Google Play Games authentication failed.");
    }
    const std::string userId = _client->GetUserId();
    if (userId.empty()) {
        co_return UserAuthInfoResult::Failed("Failed to retrieve user ID from Google Play Games.");
    }
    const std::string code = co_await AnswerInTimeAsync(RequestAuthCodeAsync(), token);
    if (code.empty()) {
        co_return UserAuthInfoResult::Failed("Failed to retrieve server token from Google Play Games.");
    }
    // Reached only with both an id and a code, so a failed attempt leaves the cached id as it was.
    _cachedUserId = userId;
    co_return UserAuthInfoResult::Succeeded({userId, code});
}

Task<bool> AndroidUserAuthProvider::SignInManuallyAsync() {
    const PlatformSignInStatus status = co_await _client->ManuallyAuthenticateAsync();
    IdentityLogger::Auth().InfoTag(
        Tag, fmt::format("ManuallyAuthenticate status={} at {}", Enum::Name(status), DateTime::UtcNow().ToString("O")));
    // Cancelling is the player's own choice, so it fails the sign-in without an error in the log.
    if (status != PlatformSignInStatus::Success && status != PlatformSignInStatus::Canceled) {
        IdentityLogger::Auth().ErrorTag(Tag, "Sign-in failed with status: " + Enum::Name(status));
    }
    co_return status == PlatformSignInStatus::Success;
}

Task<std::string> AndroidUserAuthProvider::RequestAuthCodeAsync() {
    const std::string code = co_await _client->RequestServerSideAccessAsync();
    if (code.empty()) {
        IdentityLogger::Auth().ErrorTag(Tag, "RequestServerSideAccess returned null auth code.");
    }
    co_return code;
}

} // namespace Corvel::Backend
