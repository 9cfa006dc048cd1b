#pragma once

#include "sdk/core/diagnostics/LogCategory.h"

#include <string>
#include <string_view>

namespace Corvel::Backend {

/// The log categories of the backend client.
class NakamaLogger {
public:
    static Sdk::LogCategory& Server() { return Category("Server"); }
    static Sdk::LogCategory& Auth() { return Category("Auth"); }
    static Sdk::LogCategory& Accounts() { return Category("Accounts"); }
    static Sdk::LogCategory& Linking() { return Category("Linking"); }
    static Sdk::LogCategory& Tracking() { return Category("Tracking"); }
    static Sdk::LogCategory& Build() { return Category("Build"); }
    static Sdk::LogCategory& PlayerProfile() { return Category("PlayerProfile"); }
    static Sdk::LogCategory& Fcm() { return Category("Fcm"); }
    static Sdk::LogCategory& Presence() { return Category("Presence"); }

    /// A short hash that tells two secrets apart in a log. A device id is a secret: it alone signs in.
    static std::string Fingerprint(std::string_view secret);

private:
    static Sdk::LogCategory& Category(const std::string& name);
};

} // namespace Corvel::Backend
