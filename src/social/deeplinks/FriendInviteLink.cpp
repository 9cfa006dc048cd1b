/*
 * Writes and reads the links that carry an invitation, a server or both. Reading starts in
 * Uri::TryParse, which cuts the text into a lower-cased scheme and host, a path and a query that
 * stays encoded; TryParse and TryParseServer then work on that Uri and take single values through
 * GetQueryValue, which decodes them. A server is handed on only once its address, key and
 * fingerprint pass the checks here, and an invitation still stands when its server does not. The
 * claimed hosts are loaded at first use, and DefaultHost and ExtractHost share them.
 */
#include "social/deeplinks/FriendInviteLink.h"

#include "engine/data/Fields.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Engine.h"
#include "utils/BuildInfo.h"

#include <arpa/inet.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

namespace Corvel {
namespace {

struct LinkSettings {
    std::vector<std::string> ClaimedHosts;
    CORVEL_FIELDS(ClaimedHosts)
};

// Null until ClaimedHosts first loads the settings, and null again once its shutdown callback has
// run.
std::unique_ptr<LinkSettings>& Settings() {
    static std::unique_ptr<LinkSettings> settings;
    return settings;
}

// The cast is needed because the cctype functions take no negative value but EOF, and a byte from
// 0x80 up is negative where char is signed. A scheme must begin with a letter, so "1a:" is refused
// and "a1:" is not.
bool IsSchemeCharacter(char each, bool first) {
    const auto byte = static_cast<unsigned char>(each);
    return std::isalpha(byte) != 0 ||
           (!first && (std::isdigit(byte) != 0 || each == '+' || each == '-' || each == '.'));
}

// The limits that DNS sets on a whole name and on one label.
constexpr std::size_t MaxHostNameBytes = 253;
constexpr std::size_t MaxLabelBytes = 63;
constexpr std::size_t MaxSecretBytes = 512;

/// Printable ASCII without the space: a link's text may carry control or direction characters, or letters that only
/// look like others, and none of them belongs in an address, a key or a fingerprint.
bool IsPlainText(std::string_view text) {
    // Bytes from 0x80 up fail on every platform: a signed char makes them negative, below the
    // space, and an unsigned one leaves them above 0x7f.
    return std::ranges::all_of(text, [](char each) { return each > ' ' && each < 0x7f; });
}

bool IsLabel(std::string_view label) {
    const auto isLetterOrDigit = [](char each) { return std::isalnum(static_cast<unsigned char>(each)) != 0; };
    return !label.empty() && label.size() <= MaxLabelBytes && isLetterOrDigit(label.front()) &&
           isLetterOrDigit(label.back()) &&
           std::ranges::all_of(label, [&](char each) { return isLetterOrDigit(each) || each == '-'; });
}

/// Letters, digits and hyphens in dotted labels; a last label of digits alone would be a mistyped IPv4 address.
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > MaxHostNameBytes) {
        return false;
    }
    const std::vector<std::string> labels = Strings::Split(host, ".");
    // "10.0.0" is refused here, since its last label is "0", though each label would pass IsLabel.
    const bool isLastNumeric = std::ranges::all_of(
        labels.back(), [](char each) { return std::isdigit(static_cast<unsigned char>(each)) != 0; });
    return !isLastNumeric && std::ranges::all_of(labels, [](const std::string& label) { return IsLabel(label); });
}

bool IsIpAddress(const std::string& host, int family) {
    // Sixteen bytes hold an IPv6 address, the larger of the two kinds that inet_pton writes here.
    unsigned char address[16];
    return inet_pton(family, host.c_str(), address) == 1;
}

bool IsPort(std::string_view text) {
    int port = 0;
    // Parsing stops at the first character that is no digit, so the end must be reached too: "80x"
    // fails there, "080" by its leading zero and "70000" by the range. An empty text already fails
    // with an error, before front() is read.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    return error == std::errc() && end == text.data() + text.size() && text.front() != '0' && port >= 1 &&
           port <= 65535;
}

std::string WithoutTrailingSlash(std::string segment) {
    if (segment.ends_with('/')) {
        segment.pop_back();
    }
    return segment;
}

} // namespace

std::optional<Uri> Uri::TryParse(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    for (std::size_t at = 0; at < colon; ++at) {
        if (!IsSchemeCharacter(text[at], at == 0)) {
            return std::nullopt;
        }
    }
    if (std::ranges::any_of(
            text, [](char each) { return std::iscntrl(static_cast<unsigned char>(each)) != 0 || each == ' '; })) {
        return std::nullopt;
    }
    Uri uri;
    uri.Scheme = Strings::ToLower(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);
    // The fragment goes first, so that a "?" inside it is not taken for the start of the query.
    if (const auto fragment = rest.find('#'); fragment != std::string_view::npos) {
        rest = rest.substr(0, fragment);
    }
    if (const auto query = rest.find('?'); query != std::string_view::npos) {
        uri.Query = std::string(rest.substr(query));
        rest = rest.substr(0, query);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // The host begins after the last "@", so "a@b@c" names the host "c".
        if (const auto user = authority.rfind('@'); user != std::string_view::npos) {
            authority.remove_prefix(user + 1);
        }
        if (const auto port = authority.rfind(':'); port != std::string_view::npos && !authority.starts_with('[')) {
            authority = authority.substr(0, port);
        }
        uri.Host = Strings::ToLower(authority);
        uri.Path = rest.empty() ? "/" : std::string(rest);
    } else {
        uri.Path = std::string(rest);
    }
    return uri;
}

std::vector<std::string> Uri::Segments() const {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start < Path.size()) {
        const auto slash = Path.find('/', start);
        // A segment includes the slash that ends it, so each round moves on by at least one
        // character. An empty path has no segments.
        const auto end = slash == std::string::npos ? Path.size() : slash + 1;
        segments.push_back(Path.substr(start, end - start));
        start = end;
    }
    return segments;
}

// The first call loads the settings and later ones return the same list. The reference must not be
// kept past shutdown, when the settings are released.
const std::vector<std::string>& FriendInviteLink::ClaimedHosts() {
    auto& settings = Settings();
    if (!settings) {
        Engine::AtShutdown([] { Settings().reset(); });
        settings = std::make_unique<LinkSettings>(JsonSerializer::LoadAsset<LinkSettings>("config/links.json"));
    }
    return settings->ClaimedHosts;
}

const std::string& FriendInviteLink::DefaultHost() {
    // The result is a reference, so an empty list needs a string that outlives the call.
    static const std::string none;
    const auto& hosts = ClaimedHosts();
    return hosts.empty() ? none : hosts.front();
}

std::string FriendInviteLink::Build(const std::string& host, const std::string& userId, const std::string& token) {
    std::string link = "https://" + host + "/i/" + userId;
    if (!token.empty()) {
        link += "?token=" + Strings::EscapeUrl(token);
    }
    return link;
}

// The token comes before the server's values and brings its own "&", so the query is well formed
// with or without it.
std::string FriendInviteLink::Build(const LinkedServer& server, const std::string& userId, const std::string& token) {
    std::string link = fmt::format("{}://invite/{}?", BuildInfo::ApplicationId, userId);
    if (!token.empty()) {
        link += "token=" + Strings::EscapeUrl(token) + "&";
    }
    return link + fmt::format("address={}&key={}&pin={}", Strings::EscapeUrl(server.Address),
                              Strings::EscapeUrl(server.Key), Strings::EscapeUrl(server.Fingerprint));
}

// A well-formed address holds no "&", "#" or "%", so it can stand unescaped and GetQueryValue
// still reads it back whole.
std::string FriendInviteLink::Build(const LinkedServer& server) {
    // A well-formed address as the server itself prints it, since the player reads this link.
    const std::string address = IsServerAddress(server.Address) ? server.Address : Strings::EscapeUrl(server.Address);
    return fmt::format("{}://server?address={}&key={}&pin={}", BuildInfo::ApplicationId, address,
                       Strings::EscapeUrl(server.Key), Strings::EscapeUrl(server.Fingerprint));
}

std::optional<LinkedServer> FriendInviteLink::TryParseServer(const std::optional<Uri>& uri) {
    if (!uri) {
        return std::nullopt;
    }
    LinkedServer server{.Address = GetQueryValue(*uri, "address").value_or(""),
                        .Key = GetQueryValue(*uri, "key").value_or(""),
                        .Fingerprint = GetQueryValue(*uri, "pin").value_or("")};
    // The fingerprint may be missing, but the address and the key may not. The sizes and
    // characters are checked after decoding, so an escaped control character is refused as well.
    if (!IsServerAddress(server.Address) || server.Key.empty() || server.Key.size() > MaxSecretBytes ||
        !IsPlainText(server.Key) || server.Fingerprint.size() > MaxSecretBytes ||
        (!server.Fingerprint.empty() && !IsPlainText(server.Fingerprint))) {
        return std::nullopt;
    }
    return server;
}

// Set against TryParseServer, this tells a damaged server link from one that names none: with an
// address but no key this is true and TryParseServer gives nothing. A "pin" alone does not count.
bool FriendInviteLink::NamesServer(const std::optional<Uri>& uri) {
    return uri && (GetQueryValue(*uri, "address") || GetQueryValue(*uri, "key"));
}

bool FriendInviteLink::IsServerAddress(std::string_view address) {
    if (!IsPlainText(address)) {
        return false;
    }
    // The last colon parts the port, since an IPv6 address has colons of its own. Without brackets
    // "::1:80" leaves the host "::1", which is neither an IPv4 address nor a host name and is
    // refused.
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos || colon + 1 == address.size() || !IsPort(address.substr(colon + 1))) {
        return false;
    }
    const std::string_view host = address.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        return IsIpAddress(std::string(host.substr(1, host.size() - 2)), AF_INET6);
    }
    return IsIpAddress(std::string(host), AF_INET) || IsHostName(host);
}

// Decides by the text alone, with no name lookup, so another name that resolves to the loopback
// gives false.
bool FriendInviteLink::IsOnThisComputerOnly(std::string_view address) {
    std::string_view host = address.substr(0, address.rfind(':'));
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr ip6{};
        if (inet_pton(AF_INET6, std::string(host.substr(1, host.size() - 2)).c_str(), &ip6) != 1) {
            return false;
        }
        if (IN6_IS_ADDR_LOOPBACK(&ip6)) {
            return true;
        }
        // An IPv4 address written as IPv6 ("::ffff:127.0.0.1") is the same loopback.
        return IN6_IS_ADDR_V4MAPPED(&ip6) && ip6.s6_addr[12] == 127;
    }
    in_addr ip4{};
    if (inet_pton(AF_INET, std::string(host).c_str(), &ip4) == 1) {
        return (ntohl(ip4.s_addr) >> 24) == 127;
    }
    const std::string name = Strings::ToLower(host);
    return name == "localhost" || name.ends_with(".localhost");
}

std::optional<FriendInviteLinkData> FriendInviteLink::TryParse(const std::optional<Uri>& uri) {
    if (!uri) {
        return std::nullopt;
    }
    const std::vector<std::string> segments = uri->Segments();
    if (segments.size() < 2) {
        return std::nullopt;
    }
    const std::string type = WithoutTrailingSlash(segments[segments.size() - 2]);
    const bool isInvite = uri->Host == "invite" || type == "invite" || uri->Host == "i" || type == "i";
    if (!isInvite) {
        return std::nullopt;
    }
    std::string userId = WithoutTrailingSlash(segments.back());
    if (userId.empty()) {
        return std::nullopt;
    }
    return FriendInviteLinkData(std::move(userId), GetQueryValue(*uri, "token"), TryParseServer(uri));
}

std::string FriendInviteLink::ExtractHost(std::string_view backendLink) {
    if (const auto uri = Uri::TryParse(backendLink)) {
        const auto& hosts = ClaimedHosts();
        // The parsed host is in lower case and the comparison is exact, so the settings must list
        // their hosts in lower case to match.
        if (std::ranges::find(hosts, uri->Host) != hosts.end()) {
            return uri->Host;
        }
    }
    return DefaultHost();
}

std::optional<std::string> FriendInviteLink::ExtractToken(std::string_view backendLink) {
    const auto uri = Uri::TryParse(backendLink);
    return uri ? GetQueryValue(*uri, "token") : std::nullopt;
}

// A key that is present with no value, as in "token=", gives an empty text and not nullopt;
// FriendInviteLinkData::HasToken treats both as no token.
std::optional<std::string> FriendInviteLink::GetQueryValue(const Uri& uri, std::string_view key) {
    std::string_view query = uri.Query;
    while (query.starts_with('?')) {
        query.remove_prefix(1);
    }
    if (query.empty()) {
        return std::nullopt;
    }
    for (const std::string& part : Strings::Split(query, "&")) {
        const auto equals = part.find('=');
        // Comparing the position of "=" with the key's length rules out longer keys, such as
        // "mytoken" for "token", and parts without "=", whose position is npos.
        if (equals == key.size() && std::string_view(part).substr(0, equals) == key) {
            return Strings::UnescapeUrl(std::string_view(part).substr(equals + 1));
        }
    }
    return std::nullopt;
}

} // namespace Corvel
