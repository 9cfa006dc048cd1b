#pragma once

#include "engine/runtime/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// Every warning and error logged while it lives, in order.
class LoggedWarnings {
public:
    LoggedWarnings() = default;
    LoggedWarnings(const LoggedWarnings&) = delete;
    LoggedWarnings& operator=(const LoggedWarnings&) = delete;

    const std::vector<std::string>& Seen() const { return _seen; }

private:
    std::vector<std::string> _seen;
    Log::Listener _listener{[this](LogType type, std::string_view message) {
        if (type >= LogType::Warning) {
            _seen.emplace_back(message);
        }
    }};
};

} // namespace Corvel
