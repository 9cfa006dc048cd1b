/*
 * Shortens secrets to hashes fit for a log, and serves every category from one shared context,
 * created on first use.
 */
#include "backend/client/package/NakamaLogger.h"

#include "engine/data/codec/Crypto.h"
#include "engine/data/codec/Encoding.h"
#include "sdk/core/diagnostics/LogContext.h"

#include <string>
#include <string_view>

namespace Corvel::Backend {

std::string NakamaLogger::Fingerprint(std::string_view secret) {
    // Four bytes print as `#` and eight hex digits.
    constexpr size_t Bytes = 4;
    return secret.empty() ? "" : "#" + Encoding::ToHex(Crypto::Sha256(secret).substr(0, Bytes));
}

Sdk::LogCategory& NakamaLogger::Category(const std::string& name) {
    static Sdk::LogContext context("NakamaLogger");
    return context.GetOrCreateCategory(name).Reference();
}

} // namespace Corvel::Backend
