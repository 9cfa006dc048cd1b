/*
 * Stores cookies from response headers and builds the request header from those that still hold.
 * Store reads name and value, then the attributes, and replaces an older cookie of the same name
 * and path. HeaderFor filters by expiry and path at each request; expired entries stay in the list
 * but are not sent.
 */
#include "backend/client/transport/CookieHandler.h"

#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel::Backend {
namespace {

std::pair<std::string, std::string> SplitPair(std::string_view text) {
    const size_t sign = text.find('=');
    // Splits at the first sign, so a value may contain more of them; without one the whole text is
    // the name.
    return {Strings::Trim(text.substr(0, sign)), sign == text.npos ? "" : Strings::Trim(text.substr(sign + 1))};
}

bool IsWithin(std::string_view path, std::string_view scope) {
    // The scope must end at a segment boundary: /a covers /a and /a/b but not /ab.
    return path.starts_with(scope) &&
           (scope.ends_with('/') || path.size() == scope.size() || path[scope.size()] == '/');
}

} // namespace

void CookieHandler::Store(std::string_view header, std::string_view requestPath) {
    const std::vector<std::string> pieces = Strings::Split(header, ";");
    const auto [name, value] = SplitPair(pieces.front());
    if (name.empty()) {
        return;
    }

    // The default path drops the last segment: /shop.Cart/Add gives /shop.Cart. An empty path
    // still covers a request path that begins with a slash.
    Cookie cookie{name, value, std::string(requestPath.substr(0, requestPath.rfind('/')))};
    // Held back until the loop ends, so max-age wins over expires in whichever order they come.
    std::optional<int> maxAge;
    for (size_t index = 1; index < pieces.size(); ++index) {
        const auto [attribute, setting] = SplitPair(pieces[index]);
        if (Strings::EqualsIgnoreCase(attribute, "path") && setting.starts_with('/')) {
            cookie.Path = setting;
        } else if (Strings::EqualsIgnoreCase(attribute, "expires")) {
            cookie.Expires = DateTime::TryParse(setting).value_or(cookie.Expires);
        } else if (Strings::EqualsIgnoreCase(attribute, "max-age")) {
            maxAge = Numbers::TryParseInt(setting);
        }
    }
    if (maxAge) {
        // An age of zero or less is already past when HeaderFor compares, so such a cookie
        // replaces the old one and is not sent.
        cookie.Expires = DateTime::UtcNow().AddSeconds(*maxAge);
    }
    std::erase_if(_cookies, [&](const Cookie& old) { return old.Name == cookie.Name && old.Path == cookie.Path; });
    _cookies.push_back(std::move(cookie));
}

std::string CookieHandler::HeaderFor(std::string_view requestPath) const {
    std::vector<std::string> pairs;
    for (const Cookie& cookie : _cookies) {
        if (cookie.Expires > DateTime::UtcNow() && IsWithin(requestPath, cookie.Path)) {
            pairs.push_back(cookie.Name + "=" + cookie.Value);
        }
    }
    return Strings::Join(pairs, "; ");
}

} // namespace Corvel::Backend
