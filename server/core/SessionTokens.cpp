#include "server/core/SessionTokens.h"

#include "server/core/Call.h"
#include "server/core/Crypto.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace Corvel::Server {
namespace {

constexpr std::string_view Header = R"({"alg":"HS256","typ":"JWT"})";
constexpr size_t NonceBytes = 9;
/// How long the refresh token before the latest still renews: two calls of one game may both find the session expired
/// and renew it at once. Either gets the latest refresh token, so the family does not fork.
constexpr int64_t OverlapSeconds = 30;

std::string_view NameOf(TokenUse use) {
    return use == TokenUse::Session ? "session" : "refresh";
}

/// Only claims that Sign wrote get here, and those need no JSON parser.
std::string Claim(std::string_view claims, std::string_view name) {
    const auto label = fmt::format("\"{}\":", name);
    const auto at = claims.find(label);
    if (at == std::string_view::npos) {
        return {};
    }
    const auto start = claims.find_first_not_of('"', at + label.size());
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

/// The game tells a renewed session by its token, so two from the same second must differ: the nonce sees to that.
std::string Sign(const Call& call, TokenUse use, std::string_view userId, std::string_view family,
                 std::string_view nonce, int64_t expires) {
    const auto claims = fmt::format(R"({{"uid":"{}","exp":{},"use":"{}","fam":"{}","jti":"{}"}})", userId, expires,
                                    NameOf(use), family, nonce);
    const auto body = Crypto::EncodeBase64Url(Header) + '.' + Crypto::EncodeBase64Url(claims);
    return body + '.' + Crypto::Sign(body, call.Config.TokenSecret);
}

/// A new session token, beside the refresh token of this nonce; the same nonce signs the same refresh token again.
SessionTokens Issue(const Call& call, std::string_view userId, std::string_view family, int64_t familyExpires,
                    const std::string& refreshNonce) {
    const auto sessionLife = std::chrono::seconds(std::chrono::hours(call.Config.SessionHours)).count();
    return {std::string(userId),
            Sign(call, TokenUse::Session, userId, family, Crypto::RandomText(NonceBytes),
                 std::min(call.Now + sessionLife, familyExpires)),
            Sign(call, TokenUse::Refresh, userId, family, refreshNonce, familyExpires)};
}

struct Claims {
    std::string UserId;
    std::string Family;
    std::string Nonce;
};

/// What a genuine, unexpired token of this use claims; its family may have ended.
std::optional<Claims> ClaimsOf(const Call& call, TokenUse use, std::string_view token) {
    const auto claims = VerifiedClaims(token, call.Config.TokenSecret);
    if (!claims || Claim(*claims, "use") != NameOf(use)) {
        return std::nullopt;
    }
    const auto expires = Claim(*claims, "exp");
    if (expires.empty() || std::stoll(expires) <= call.Now) {
        return std::nullopt;
    }
    Claims result{Claim(*claims, "uid"), Claim(*claims, "fam"), Claim(*claims, "jti")};
    if (result.Family.empty()) {
        return std::nullopt;
    }
    return result;
}

SessionTokens Rotate(Call& call, std::string_view userId, std::string_view family, int64_t familyExpires) {
    auto refreshNonce = Crypto::RandomText(NonceBytes);
    call.Db.Run("UPDATE sessions SET previous = refresh, rotated = ?, refresh = ? WHERE family = ?",
                {call.Now, refreshNonce, family});
    return Issue(call, userId, family, familyExpires, refreshNonce);
}

} // namespace

SessionTokens StartSession(Call& call, std::string_view userId, int64_t kind, std::string_view digest) {
    const auto family = Crypto::RandomText(NonceBytes);
    const auto expires = call.Now + std::chrono::seconds(std::chrono::hours(call.Config.RefreshHours)).count();
    // A few of the ended families at each sign-in, found by their end, which keeps the table to the live ones.
    call.Db.Run("DELETE FROM sessions WHERE family IN (SELECT family FROM sessions WHERE expires <= ? LIMIT 16)",
                {call.Now});
    call.Db.Run("INSERT INTO sessions (family, user, kind, digest, refresh, expires) VALUES (?, ?, ?, ?, '', ?)",
                {family, userId, kind, digest, expires});
    // Every family of an identity lives as long, so the latest to end are the latest started.
    call.Db.Run(R"(DELETE FROM sessions WHERE user = ?1 AND kind = ?2 AND digest = ?3 AND family NOT IN (
                       SELECT family FROM sessions WHERE user = ?1 AND kind = ?2 AND digest = ?3
                       ORDER BY expires DESC, rowid DESC LIMIT ?4))",
                {userId, kind, digest, int64_t{FamiliesOfIdentity}});
    return Rotate(call, userId, family, expires);
}

std::optional<SessionTokens> RenewSession(Call& call, std::string_view refreshToken) {
    const auto claims = ClaimsOf(call, TokenUse::Refresh, refreshToken);
    if (!claims) {
        return std::nullopt;
    }
    const auto row =
        call.Db.First("SELECT refresh, previous, rotated, expires FROM sessions WHERE family = ? AND user = ?",
                      {claims->Family, claims->UserId});
    if (!row) {
        return std::nullopt;
    }
    const auto expires = row->Number(3);
    if (Crypto::SecretsEqual(row->Text(0), claims->Nonce)) {
        return Rotate(call, claims->UserId, claims->Family, expires);
    }
    if (Crypto::SecretsEqual(row->Text(1), claims->Nonce) && call.Now - row->Number(2) <= OverlapSeconds) {
        return Issue(call, claims->UserId, claims->Family, expires, row->Text(0));
    }
    call.Db.Run("DELETE FROM sessions WHERE family = ?", {claims->Family});
    call.KeepWrites();
    return std::nullopt;
}

void EndSession(Call& call, std::string_view token) {
    for (const auto use : {TokenUse::Session, TokenUse::Refresh}) {
        if (const auto claims = ClaimsOf(call, use, token)) {
            call.Db.Run("DELETE FROM sessions WHERE family = ? AND user = ?", {claims->Family, claims->UserId});
        }
    }
}

void EndSessionsOf(Call& call, std::string_view userId, int64_t kind, std::string_view digest) {
    call.Db.Run("DELETE FROM sessions WHERE user = ? AND kind = ? AND digest = ?", {userId, kind, digest});
}

std::optional<std::string> UserOfToken(Call& call, TokenUse use, std::string_view token) {
    const auto claims = ClaimsOf(call, use, token);
    if (!claims) {
        return std::nullopt;
    }
    const auto row = call.Db.First("SELECT refresh FROM sessions WHERE family = ? AND user = ? AND expires > ?",
                                   {claims->Family, claims->UserId, call.Now});
    if (!row || (use == TokenUse::Refresh && !Crypto::SecretsEqual(row->Text(0), claims->Nonce))) {
        return std::nullopt;
    }
    return claims->UserId;
}

} // namespace Corvel::Server
