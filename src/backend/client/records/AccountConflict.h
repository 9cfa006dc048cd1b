#pragma once

#include "backend/client/records/ResolverRegistry.h"
#include "engine/async/Task.h"
#include "engine/data/DateTime.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace Corvel::Backend {

enum class AccountConflictChoice { KeepCurrentAccount, SwitchToIncomingAccount, Abort };

/// One of two accounts between which the player must choose.
struct AccountSide {
    std::string UserId;
    bool IsCurrentSession = false;
    std::string DisplayName;
    std::optional<DateTime> CreatedAt;
};

struct AccountConflictIncomingPreview {
    std::string UserId;
    std::string SessionToken;
    std::string DisplayName;
    std::optional<DateTime> CreatedAt;
};

/// An identity that was to be linked belongs to another account.
struct AccountConflict {
    AccountSide Current;
    AccountSide Incoming;
    std::string Provider;
    std::string Reason;
    bool RequiresFreshEmailCode = false;
    std::function<Task<AccountConflictIncomingPreview>(CancellationToken)> PreviewIncomingHook;

    /// Signs in to the other account, without leaving this one.
    Task<AccountConflictIncomingPreview> PreviewIncomingAsync(CancellationToken token = {}) const {
        if (!PreviewIncomingHook) {
            throw std::logic_error("PreviewIncomingAsync is not available for this AccountConflict instance: it was "
                                   "constructed without preview capability (e.g. via the public constructor).");
        }
        co_return co_await PreviewIncomingHook(token);
    }
};

/// Lets the player choose between two accounts. Whatever implements it is also an Object.
class IAccountConflictResolver {
public:
    virtual Task<AccountConflictChoice> ResolveAsync(AccountConflict conflict, CancellationToken token) = 0;

protected:
    ~IAccountConflictResolver() = default;
};

using AccountConflictResolverRegistry = ResolverRegistry<IAccountConflictResolver>;

} // namespace Corvel::Backend
