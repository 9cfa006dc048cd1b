#pragma once

#include "cloudsave/AccountMergeDataPolicy.h"
#include "cloudsave/account/AccountOperations.h"

#include <optional>
#include <string>

namespace Corvel {

class DataManager;
class ServerDataManager;

/// The e-mail and password that e-mail sign-in uses.
class EmailCredentials final : public Object {
public:
    /// From the settings.
    EmailCredentials();

    std::string Email;
    std::string Password;

    /// The password is optional: without one, a code mailed to the address proves it.
    bool IsSet() const { return !Email.empty(); }
    void Set(std::string email, std::string password) {
        Email = std::move(email);
        Password = std::move(password);
    }
};

/// Whether each sign-in kind is linked on this device. Kept in the preference store itself, outside the save's index,
/// so that wiping the save leaves them.
class PlatformLinkState {
public:
    static std::optional<std::string> KeyFor(ELoginType type);
    static bool IsLinked(ELoginType type);
    static void Write(ELoginType type, int value);
    static void SetLinked(ELoginType type) { Write(type, 1); }
    static void SetUnlinked(ELoginType type) { Write(type, -1); }
    static void ClearAll();
};

/// The player's sign-in as cloud save sees it.
class IAccountManager {
public:
    virtual ~IAccountManager() = default;
    virtual bool IsLoggedIn() const = 0;
    virtual Task<LinkOrMergeResult> LogInAsync(ELoginType type, AccountMergeConflictDelegate onMergeConflict) = 0;
    /// Answers whether this computer left the account, which it does once no sign-in is linked here any more.
    virtual Task<bool> LogOutAsync(ELoginType type) = 0;
    virtual Task<AccountDeleteResult> DeleteAccountAsync() = 0;
};

/// Signs in by linking a Google or e-mail identity to this account, or merging with the account that owns it.
class NakamaAccountManager final : public Object, public IAccountManager {
public:
    NakamaAccountManager(Ref<EmailCredentials> email, Ref<DataManager> dataManager,
                         Ref<ServerDataManager> serverDataManager);

    static bool IsValid(ELoginType type) { return type == ELoginType::Google || type == ELoginType::Email; }
    bool IsLoggedIn() const override;
    static bool IsLoggedIn(ELoginType type) { return PlatformLinkState::IsLinked(type); }
    Task<LinkOrMergeResult> LogInAsync(ELoginType type, AccountMergeConflictDelegate onMergeConflict) override;
    Task<bool> LogOutAsync(ELoginType type) override;
    Task<AccountDeleteResult> DeleteAccountAsync() override;
    static void MarkSessionStopped();

private:
    Task<LinkOrMergeResult> EmailLogInAsync(AccountMergeConflictDelegate onMergeConflict);
    Task<LinkOrMergeResult> PlatformLogInAsync(ELoginType type, AccountMergeConflictDelegate onMergeConflict);
    static bool TryAssertPlatformAuthenticator(ELoginType type, std::string& error);
    /// After a sign-in: adopts a session handed out, sets the link flag and takes the other account's progress.
    LinkOrMergeResult Settle(ELoginType type, std::optional<LinkOrMergeResult> result,
                             const Ref<class CorvelAccountConflictResolver>& resolver);
    void ApplyIncomingProgressIfSwitched(const LinkOrMergeResult& result,
                                         const Ref<CorvelAccountConflictResolver>& resolver);

    Ref<EmailCredentials> _email;
    Ref<SdkAccountOperations> _sdkOperations;
    Ref<AccountMergeDataPolicy> _mergePolicy;
    Ref<ServerDataManager> _serverDataManager;
};

} // namespace Corvel
