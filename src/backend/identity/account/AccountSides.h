#pragma once

#include "backend/client/records/Account.h"
#include "backend/client/records/AccountConflict.h"

#include <optional>
#include <string>

namespace Corvel::Backend {

namespace AccountCreatedAt {

/// Nothing for a time that the server never set, which arrives as the epoch or earlier.
std::optional<DateTime> ToNullable(DateTime value);

} // namespace AccountCreatedAt

/// An account as it is shown to whoever chooses between two. An empty `account` leaves only the id.
AccountSide MakeAccountSide(std::string userId, const Account& account, bool isCurrentSession);

} // namespace Corvel::Backend
