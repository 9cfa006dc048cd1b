#pragma once

#include "engine/data/DateTime.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {

/// Keeps one server's cookies for the life of a channel, so that a load balancer can hold it to one instance.
class CookieHandler {
public:
    /// Takes the value of a "set-cookie" header. One without a name is passed over.
    void Store(std::string_view header, std::string_view requestPath);
    /// The value of the "cookie" header; empty when there is nothing to send.
    std::string HeaderFor(std::string_view requestPath) const;

private:
    struct Cookie {
        std::string Name;
        std::string Value;
        std::string Path;
        DateTime Expires = DateTime::MaxValue();
    };

    std::vector<Cookie> _cookies;
};

} // namespace Corvel::Backend
