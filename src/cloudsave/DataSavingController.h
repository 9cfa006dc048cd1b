#pragma once

#include "backend/client/records/AccountConflict.h"
#include "core/async/AsyncService.h"
#include "engine/object/Event.h"

namespace Corvel {

enum class ELoginType { Apple = 0, Google = 1, Email = 2 };

using Backend::AccountConflictChoice;

/// Signing in found another save.
// TODO(cloudsave): the summaries of the two
struct AccountConflict {
    std::function<void(AccountConflictChoice)> Choose;
};

/// Keeps the save in step with its copy on the backend.
// TODO(cloudsave): everything; as it stands there is no cloud to wait for
class DataSavingController final : public AsyncService {
public:
    /// After a sign-in that met another account, and before the save is loaded again.
    Event<AccountConflictChoice> OnAccountMerge;
    /// After the player's data was loaded from the cloud and applied, or cloud save was found off.
    Event<> CloudDataApplied;

    void OnServiceInitialize() override {}

    void Initialize() {}
    bool IsReady() const { return false; }
    bool IsUnavailable() const { return true; }

    bool IsLoggedIn() const { return false; }
    ELoginType LoginType() const { return ELoginType::Email; }
    Task<bool> LoginAsync(std::function<void(const AccountConflict&)> /*onConflict*/) { co_return false; }
    Task<> Logout() { return {}; }
    void DeleteAccount(const Action& onError, const Action& /*onFinished*/) { onError(); }
};

} // namespace Corvel
