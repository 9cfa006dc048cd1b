#pragma once

namespace Corvel::Backend {

/// Whether the account has an e-mail address, which the two e-mail authenticators know together.
struct EmailLinkCache {
    bool IsLinked = false;
};

} // namespace Corvel::Backend
