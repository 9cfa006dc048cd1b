/*
 * Gives the identity code its log categories, which are all fetched by name from one shared
 * context.
 */
#pragma once

#include "sdk/core/diagnostics/LogContext.h"

#include <string>

namespace Corvel::Backend {

/// The log categories of the identity package.
class IdentityLogger {
public:
    static Sdk::LogCategory& Auth() { return Category("Auth"); }
    static Sdk::LogCategory& StickyId() { return Category("StickyId"); }

private:
    static Sdk::LogCategory& Category(const std::string& name) {
        // Created at the first use, then shared by both categories.
        static Sdk::LogContext context("IdentityLogger");
        return context.GetOrCreateCategory(name).Reference();
    }
};

} // namespace Corvel::Backend
