/*
 * Runs sign-in, sign-out and account deletion for cloud save, and keeps a stored flag per sign-in
 * kind. LogInAsync picks the e-mail or the platform path. Both build a conflict resolver, wait for
 * the link-or-merge, and pass its raw result through Settle, which updates the session, the flag
 * and the progress before a failure is logged. Sign-out and deletion go through the same
 * SdkAccountOperations. They differ in order: sign-out clears its flag first, while deletion
 * touches local state only after the server side succeeded.
 */
#include "cloudsave/account/NakamaAccountManager.h"

#include "backend/identity/authenticators/LinkRefusal.h"
#include "cloudsave/DataManager.h"
#include "cloudsave/DataSavingSettingsAsset.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/data/Enum.h"
#include "engine/data/Preferences.h"
#include "social/session/CorvelAccountConflictResolver.h"
#include "social/session/NakamaDeviceId.h"
#include "social/session/NakamaService.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

void LogError(const std::string& message) {
    VandorLogger::LogError(message, LogCategory::Nakama);
}

void LogWarning(const std::string& message) {
    VandorLogger::LogWarning(message, LogCategory::Nakama);
}

} // namespace

// These are only starting values: Set in the header replaces both.
EmailCredentials::EmailCredentials() {
    const DataSavingSettingsAsset& settings = DataSavingSettingsAsset::Load();
    Email = settings.DefaultEmail;
    Password = settings.DefaultPassword;
}

// An ELoginType outside the three named values has no key, so IsLinked answers false for it and
// Write does nothing.
std::optional<std::string> PlatformLinkState::KeyFor(ELoginType type) {
    switch (type) {
    case ELoginType::Apple:
        return "AppleAuthProvider";
    case ELoginType::Google:
        return "GooglePlayAuthProvider";
    case ELoginType::Email:
        return "EmailPasswordAuthProvider";
    }
    return std::nullopt;
}

// Only a stored value above 0 counts as linked. SetLinked writes 1 and SetUnlinked writes -1, and
// a key that was never written reads as -1 too, so a fresh install starts unlinked.
bool PlatformLinkState::IsLinked(ELoginType type) {
    const auto key = KeyFor(type);
    return key && Preferences::GetInt(*key, -1) > 0;
}

void PlatformLinkState::Write(ELoginType type, int value) {
    if (const auto key = KeyFor(type)) {
        Preferences::SetInt(*key, value);
        Preferences::SaveInBackground();
    }
}

// The keys stay in the store with -1 in them; they are not removed.
void PlatformLinkState::ClearAll() {
    SetUnlinked(ELoginType::Apple);
    SetUnlinked(ELoginType::Google);
    SetUnlinked(ELoginType::Email);
}

// The data manager is handed on to the merge policy and not kept here. The server data manager is
// kept because DeleteAccountAsync shuts it down.
NakamaAccountManager::NakamaAccountManager(Ref<EmailCredentials> email, Ref<DataManager> dataManager,
                                           Ref<ServerDataManager> serverDataManager)
    : _email(std::move(email)),
      _sdkOperations(MakeRef<SdkAccountOperations>()),
      _mergePolicy(MakeRef<AccountMergeDataPolicy>(std::move(dataManager))),
      _serverDataManager(std::move(serverDataManager)) {}

// Only the Google and e-mail flags count, the same two kinds that IsValid accepts. LogOutAsync
// relies on this answer to decide whether the computer leaves the account.
bool NakamaAccountManager::IsLoggedIn() const {
    return PlatformLinkState::IsLinked(ELoginType::Google) || PlatformLinkState::IsLinked(ELoginType::Email);
}

Task<LinkOrMergeResult> NakamaAccountManager::LogInAsync(ELoginType type,
                                                         AccountMergeConflictDelegate onMergeConflict) {
    switch (type) {
    case ELoginType::Apple:
    case ELoginType::Google:
        return PlatformLogInAsync(type, std::move(onMergeConflict));
    case ELoginType::Email:
        return EmailLogInAsync(std::move(onMergeConflict));
    }
    // This function is no coroutine, so the refusal is wrapped in a finished task. It is reached
    // only by a value outside the enum.
    return FromResult(LinkOrMergeResult::Failed(LinkOrMergeErrorCode::LinkFailed,
                                                fmt::format("unsupported login type {}", Enum::Name(type))));
}

Task<LinkOrMergeResult> NakamaAccountManager::EmailLogInAsync(AccountMergeConflictDelegate onMergeConflict) {
    if (!_email->IsSet()) {
        co_return LinkOrMergeResult::Failed(LinkOrMergeErrorCode::LinkFailed, "email credentials not set");
    }
    // The resolver has to outlive the wait: if the player switches accounts, Settle reads the
    // incoming objects from it afterwards.
    const auto resolver = MakeRef<CorvelAccountConflictResolver>(_mergePolicy, std::move(onMergeConflict));
    const LinkOrMergeResult raw =
        co_await _sdkOperations->LinkOrMergeEmailAsync(_email->Email, _email->Password, resolver);
    // Settle comes before the failure check because the status to judge is the normalized one, not
    // the raw one.
    const LinkOrMergeResult result = Settle(ELoginType::Email, raw, resolver);
    if (result.Status == LinkOrMergeStatus::Failed) {
        const std::string line =
            fmt::format("email sign-in failed: {} {}", Enum::Name(result.ErrorCode), result.ErrorMessage);
        // A wrong password or too many tries is the player's to mend, and the sign-in says so.
        if (result.Error && Backend::IsPlayersRefusal(result.Error)) {
            LogWarning(line);
        } else {
            LogError(line);
        }
    }
    co_return result;
}

Task<LinkOrMergeResult> NakamaAccountManager::PlatformLogInAsync(ELoginType type,
                                                                 AccountMergeConflictDelegate onMergeConflict) {
    std::string error;
    // LinkOrMergePlatformAsync is not told which kind to use. Without this check, a build that
    // resolves to another provider could link that one while Settle sets the flag for the kind
    // asked for.
    if (!TryAssertPlatformAuthenticator(type, error)) {
        LogError(error);
        co_return LinkOrMergeResult::Failed(LinkOrMergeErrorCode::LinkFailed, error);
    }
    const auto resolver = MakeRef<CorvelAccountConflictResolver>(_mergePolicy, std::move(onMergeConflict));
    const LinkOrMergeResult raw = co_await _sdkOperations->LinkOrMergePlatformAsync(resolver);
    const LinkOrMergeResult result = Settle(type, raw, resolver);
    if (result.Status == LinkOrMergeStatus::Failed) {
        LogError(fmt::format("{} sign-in failed: {} {}", Enum::Name(type), Enum::Name(result.ErrorCode),
                             result.ErrorMessage));
    }
    co_return result;
}

// The order matters: the session is adopted before the flag is set and before any progress is
// applied. Failed and other statuses leave the flag as it was, so a failed retry does not unlink a
// kind that was linked earlier.
LinkOrMergeResult NakamaAccountManager::Settle(ELoginType type, std::optional<LinkOrMergeResult> raw,
                                               const Ref<CorvelAccountConflictResolver>& resolver) {
    // Normalize fills this only when there is a session to adopt; otherwise the current one stays.
    std::optional<Backend::Session> adopt;
    const LinkOrMergeResult result = SdkLoginResultNormalizer::Normalize(std::move(raw), adopt);
    if (adopt) {
        _sdkOperations->AdoptSession(adopt);
    }
    if (result.Status == LinkOrMergeStatus::Linked || result.Status == LinkOrMergeStatus::Merged) {
        PlatformLinkState::SetLinked(type);
    }
    ApplyIncomingProgressIfSwitched(result, resolver);
    return result;
}

// On false, `error` holds the text to log and return; on true it is left untouched.
bool NakamaAccountManager::TryAssertPlatformAuthenticator(ELoginType type, std::string& error) {
    Backend::NakamaLoginType expected{};
    if (!SdkPlatformLoginTypes::TryGetExpected(type, expected)) {
        error = fmt::format("{} is not a platform login type", Enum::Name(type));
        return false;
    }
    const Backend::NakamaLoginType resolved = SdkAccountOperations::PlatformLoginType();
    if (resolved == expected) {
        return true;
    }
    error =
        fmt::format("platform authenticator unavailable for {}: expected {}, ", Enum::Name(type),
                    Enum::Name(expected)) +
        fmt::format("SDK resolved {} — the provider package is probably missing from this build", Enum::Name(resolved));
    return false;
}

// Progress is replaced only if three things hold: the accounts were merged, the choice was to
// switch to the incoming account, and the resolver holds that account's objects. A plain link
// therefore never overwrites local progress.
void NakamaAccountManager::ApplyIncomingProgressIfSwitched(const LinkOrMergeResult& result,
                                                           const Ref<CorvelAccountConflictResolver>& resolver) {
    if (result.Status != LinkOrMergeStatus::Merged) {
        return;
    }
    // The result may carry no choice at all, so ResolveChoice settles it to a definite one before
    // the comparison.
    if (SdkLoginResultNormalizer::ResolveChoice(result.Choice) != AccountConflictChoice::SwitchToIncomingAccount) {
        return;
    }
    const auto& incoming = resolver->SwitchIncomingObjects();
    if (!incoming) {
        return;
    }
    _mergePolicy->ApplyIncoming(*incoming);
}

Task<bool> NakamaAccountManager::LogOutAsync(ELoginType type) {
    // Cleared first, because IsLoggedIn reads the stored flags. With Google and e-mail both
    // linked, signing out of Google finds e-mail still linked and answers false; signing out of
    // e-mail next leaves the account. The flag stays cleared even if leaving answers false.
    PlatformLinkState::SetUnlinked(type);
    if (IsLoggedIn()) {
        co_return false;
    }
    // Kept on the account, this computer would sign in to it again by itself, and the next address signed in here
    // would take the place of the account's own.
    co_return co_await _sdkOperations->LeaveAccountAsync();
}

Task<AccountDeleteResult> NakamaAccountManager::DeleteAccountAsync() {
    const AccountDeleteResult result = co_await _sdkOperations->DeleteAccountAsync();
    // A failed deletion returns before any local cleanup, so the flags and the server data remain
    // usable and the player can try again.
    if (!result.IsSuccess) {
        LogError("delete account failed: " + result.Error.value_or(""));
        co_return result;
    }
    PlatformLinkState::ClearAll();
    LegacyNakamaKeys::DeleteAll();
    MarkSessionStopped();
    _serverDataManager->Deinit();
    co_return result;
}

void NakamaAccountManager::MarkSessionStopped() {
    // With no session service registered there is nothing to mark, and deletion carries on.
    if (const auto session = ServiceController::TryGet<NakamaService>()) {
        session->MarkSessionStopped();
    }
}

} // namespace Corvel
