#include "server/core/SessionTokens.h"

#include "server/core/Call.h"
#include "server/core/Crypto.h"

#include <fmt/format.h>

#include <chrono>

namespace Corvel::Server {
namespace {

constexpr std::string_view Header = R"({"alg":"HS256","typ":"JWT"})";
constexpr size_t NonceBytes = 9;

std::string_view NameOf(TokenUse use) {
    return use == TokenUse::Session ? "session" : "refresh";
}

/// Only claims that IssueToken wrote get here, and those need no JSON parser.
std::string Claim(std::string_view claims, std::string_view name) {
    const auto label = fmt::format("\"{}\":", name);
    const auto start = claims.find_first_not_of('"', claims.find(label) + label.size());
    return std::string(claims.substr(start, claims.find_first_of("\",}", start) - start));
}

std::optional<std::string> VerifiedClaims(std::string_view token, std::string_view secret) {
    const auto lastDot = token.rfind('.');
    if (lastDot == std::string_view::npos) {
        return std::nullopt;
    }
    const auto body = token.substr(0, lastDot);
    if (!Crypto::SecretsEqual(token.substr(lastDot + 1), Crypto::Sign(body, secret))) {
        return std::nullopt;
    }
    return Crypto::DecodeBase64Url(body.substr(body.find('.') + 1));
}

} // namespace

std::string IssueToken(const Call& call, TokenUse use, std::string_view userId) {
    const std::chrono::hours life(use == TokenUse::Session ? call.Config.SessionHours : call.Config.RefreshHours);
    // The game tells a renewed session by its token, so two from the same second must differ.
    const auto claims =
        fmt::format(R"({{"uid":"{}","exp":{},"use":"{}","jti":"{}"}})", userId,
                    call.Now + std::chrono::seconds(life).count(), NameOf(use), Crypto::RandomText(NonceBytes));
    const auto body = Crypto::EncodeBase64Url(Header) + '.' + Crypto::EncodeBase64Url(claims);
    return body + '.' + Crypto::Sign(body, call.Config.TokenSecret);
}

std::optional<std::string> UserOfToken(Call& call, TokenUse use, std::string_view token) {
    const auto claims = VerifiedClaims(token, call.Config.TokenSecret);
    if (!claims || Claim(*claims, "use") != NameOf(use) || std::stoll(Claim(*claims, "exp")) <= call.Now) {
        return std::nullopt;
    }
    auto userId = Claim(*claims, "uid");
    if (!call.Db.First("SELECT 1 FROM users WHERE id = ?", {userId})) {
        return std::nullopt;
    }
    return userId;
}

} // namespace Corvel::Server
