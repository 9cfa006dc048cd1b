#include "backend/identity/account/AccountSides.h"

#include <utility>

namespace Corvel::Backend {

std::optional<DateTime> AccountCreatedAt::ToNullable(DateTime value) {
    const DateTime utc = value.Kind() == DateTimeKind::Local ? value.ToUniversalTime() : value;
    return utc > DateTime::UnixEpoch() ? std::optional(value) : std::nullopt;
}

AccountSide MakeAccountSide(std::string userId, const Account& account, bool isCurrentSession) {
    if (!account.User) {
        return {std::move(userId), isCurrentSession};
    }
    return {userId.empty() ? account.User->Id : std::move(userId), isCurrentSession, account.User->DisplayName,
            AccountCreatedAt::ToNullable(account.User->CreateTime)};
}

} // namespace Corvel::Backend
