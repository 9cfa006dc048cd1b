/*
 * Turns what a client sends into a checked `Identity` and keeps the account that each one signs in
 * to. A row is found by its kind and keyed digest, while the subject itself is kept sealed, under
 * a secret of its own, for listing. `SignIn` and `Link` both ask `OwnerOf` first, which moves a
 * row from its plain digest to the keyed one on the way, and both write through `Store`. Linking
 * and unlinking act on `call.UserId` and end the sessions of each digest that they remove.
 */
#include "server/accounts/Identities.h"

#include "server/accounts/BoundOfHour.h"
#include "server/core/Attempts.h"
#include "server/core/Bounds.h"
#include "server/core/Call.h"
#include "server/core/Crypto.h"
#include "server/core/SessionTokens.h"
#include "server/core/Standing.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel::Server {
namespace {

constexpr size_t MaxDeviceIdBytes = 256;
constexpr size_t MaxAddressBytes = 254;
constexpr size_t MaxCredentialBytes = 8192;
constexpr size_t MaxIdentities = 64;

// Rows and sessions hold this number, so renumbering `IdentityKind` would make those already
// written match another kind.
int64_t Stored(IdentityKind kind) {
    return static_cast<int64_t>(kind);
}

bool IsAddress(std::string_view address) {
    // The bytes are compared unsigned: as signed chars, those of UTF-8 letters would be negative
    // and pass for blanks. An empty address has no '@', so the count ends the check below before
    // `front` and `back` are reached.
    const bool hasBlank = std::ranges::any_of(address, [](unsigned char c) { return c <= ' ' || c == '\x7f'; });
    return !hasBlank && std::ranges::count(address, '@') == 1 && address.front() != '@' && address.back() != '@';
}

/// Seals anew each time, which restores the listing of an identity after the token secret was changed.
void Store(Call& call, const Identity& identity, std::string_view userId, std::string_view passwordHash) {
    // A conflict leaves `user` as it is, so an identity never moves to another account here;
    // callers find out the owner first. An empty hash, as `SignIn` passes, keeps the password that
    // the row has.
    call.Db.Run(R"(INSERT INTO identities (kind, digest, user, sealed, password_hash) VALUES (?1, ?2, ?3, ?4, ?5)
                   ON CONFLICT (kind, digest) DO UPDATE
                   SET sealed = ?4, password_hash = CASE WHEN ?5 = '' THEN identities.password_hash ELSE ?5 END)",
                {Stored(identity.Kind), Identities::DigestOf(call, identity), userId,
                 Crypto::Seal(identity.Subject, call.Config.TokenSecret), passwordHash});
}

/// Finds the identity by the plain digest of an older server too, and keys that row, with its sessions, as it goes.
void Rekey(Call& call, int64_t kind, const std::string& plain, const std::string& keyed) {
    // Sessions are found by the same digest when an identity is unlinked, so both tables change
    // together; a session left with the plain one would outlive an unlinking that looks for the
    // keyed one.
    call.Db.Run("UPDATE identities SET digest = ? WHERE kind = ? AND digest = ?", {keyed, kind, plain});
    call.Db.Run("UPDATE sessions SET digest = ? WHERE kind = ? AND digest = ?", {keyed, kind, plain});
}

/// New accounts are bounded by the network, by its site and in all. The site's are counted apart for each standing,
/// so that strangers on the other lines of a provider's site use up only their own; her own network's bound still
/// holds her. A household's few an hour borrow the network's standing (`Standing::BorrowedOfHour`), and with it a
/// place inside the bound in all that strangers cannot take (`BoundOfHour`): a sibling's first game at home starts
/// beside a crowd of strangers, and a stranger's lines that free accounts played from make more only within their
/// level's share, weighed by prefix.
constexpr std::string_view NewAccountsOfHousehold = "account-household";

// Asks every bound before it counts against the network and the site, so that a try refused for
// the server's total uses up nothing of its network's hour.
std::string CreateUser(Call& call) {
    const auto network = Attempts::NetworkOfPeer(call.Peer);
    const auto level = Standing::BorrowedOfHour(call, NewAccountsOfHousehold, network);
    const auto site = Attempts::WideNetworkOfPeer(call.Peer);
    // The level is part of the key: levels 0 and 1 on one site fill two separate counts, each up
    // to `WideNetworkNewAccounts`.
    const auto siteOfLevel = Attempts::Pair(site, std::to_string(static_cast<int>(level)));
    const auto ofNetwork = AttemptRate::PerHour("account", call.Config.NetworkNewAccounts);
    const auto ofSite = AttemptRate::PerHour("account-site", call.Config.WideNetworkNewAccounts);
    BoundOfHour ofAll(call, "accounts", call.Config.NewAccounts, level);
    if (Attempts::WaitOf(call, ofNetwork, network) > 0 ||
        (network != site && Attempts::WaitOf(call, ofSite, siteOfLevel) > 0)) {
        call.KeepWrites();
        throw Refusal(StatusCode::ResourceExhausted, "Too many new accounts from your network. Try again later.");
    }
    if (!ofAll.HasRoom(fmt::format("more new accounts are asked for than new_accounts ({} an hour) of server.conf "
                                   "allows; the rest are told that the server is busy, and a share stays kept for "
                                   "the households where players of standing play",
                                   call.Config.NewAccounts))) {
        call.KeepWrites();
        throw Refusal(StatusCode::Unavailable, BusyText, RefusalReason::Busy);
    }
    Attempts::Add(call, ofNetwork, network);
    // Where the network is the whole site, the site's bound was not asked above and is not counted
    // either; the network's own holds alone.
    if (network != site) {
        Attempts::Add(call, ofSite, siteOfLevel);
    }
    Standing::CountBorrowedOfHour(call, NewAccountsOfHousehold, network, ofAll.Level());
    ofAll.Take();
    auto userId = Crypto::RandomUuid();
    call.Db.Run("INSERT INTO users (id, created, updated, last_active, site) VALUES (?1, ?2, ?2, ?2, ?3)",
                {userId, call.Now, Attempts::SiteOfPeer(call.Peer)});
    return userId;
}

} // namespace

Identity Identity::OfDevice(std::string_view deviceId) {
    RequireText(deviceId, "The device id", MaxDeviceIdBytes);
    return {IdentityKind::Device, std::string(deviceId)};
}

Identity Identity::OfEmail(std::string_view address) {
    RequireText(address, "The e-mail address", MaxAddressBytes);
    if (!IsAddress(address)) {
        throw Refusal(StatusCode::InvalidArgument, "That is not an e-mail address.");
    }
    std::string lower(address);
    std::ranges::transform(lower, lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    return {IdentityKind::Email, lower};
}

Identity Identity::OfPlatform(Call& call, std::string_view credential) {
    RequireText(credential, "The platform credential", MaxCredentialBytes);
    const auto& verify = call.Host.VerifyPlatformCredential;
    if (!verify) {
        throw Refusal(StatusCode::FailedPrecondition, "Platform sign-in is unavailable on this server.");
    }
    // The check runs outside the call's transaction, so that a slow answer does not keep the
    // database from others.
    const auto subject = call.Unlocked([&] { return verify(credential); });
    if (!subject) {
        throw Refusal(StatusCode::InvalidArgument, "The platform does not know that credential.");
    }
    return {IdentityKind::Platform, *subject};
}

// The kind is not part of the digest: the same text as a device id and as a platform subject gives
// the same one, so whoever looks a row up by it must name the kind too.
std::string Identities::DigestOf(const Call& call, const Identity& identity) {
    return Crypto::KeyedDigest(identity.Subject, call.Config.DigestSecret);
}

void Identities::KeyPlainDigests(Call& call) {
    // Compares the first two characters, so the mark must be exactly two long, or keyed rows would
    // be taken for plain ones.
    const auto plain = call.Db.Query("SELECT kind, digest, sealed FROM identities WHERE substr(digest, 1, 2) <> ?",
                                     {Crypto::KeyedDigestMark});
    for (const auto& row : plain) {
        const auto subject = Crypto::Unseal(row.Text(2), call.Config.TokenSecret);
        // A row is keyed only if its unsealed subject gives the digest that it has now. The others
        // stay as they are until `OwnerOf` meets them with the subject in hand.
        if (subject && Crypto::Digest(*subject) == row.Text(1)) {
            Rekey(call, row.Number(0), row.Text(1), Crypto::KeyedDigest(*subject, call.Config.DigestSecret));
        }
    }
}

// May write, although it reads like a lookup: a row found by its plain digest is keyed at once, so
// a second call finds it by the keyed one. The owner returned was read before that and stays
// right, since only digests change.
std::optional<Identities::Owner> Identities::OwnerOf(Call& call, const Identity& identity) {
    const auto keyed = DigestOf(call, identity);
    const auto plain = Crypto::Digest(identity.Subject);
    const auto row =
        call.Db.First("SELECT user, password_hash, digest FROM identities WHERE kind = ? AND digest IN (?, ?)",
                      {Stored(identity.Kind), keyed, plain});
    if (row && row->Text(2) == plain) {
        Rekey(call, Stored(identity.Kind), plain, keyed);
    }
    return row ? std::optional(Owner{row->Text(0), row->Text(1)}) : std::nullopt;
}

Identities::SignedIn Identities::SignIn(Call& call, const Identity& identity) {
    const auto owner = OwnerOf(call, identity);
    SignedIn signedIn{owner ? owner->UserId : CreateUser(call), !owner};
    Store(call, identity, signedIn.UserId, {});
    return signedIn;
}

void Identities::RequireFree(Call& call, const Identity& identity) {
    const auto owner = OwnerOf(call, identity);
    if (owner && owner->UserId != call.UserId) {
        throw Refusal(StatusCode::AlreadyExists, "That identity belongs to another account.");
    }
}

void Identities::Link(Call& call, const Identity& identity, std::string_view passwordHash) {
    RequireFree(call, identity);
    if (identity.Kind != IdentityKind::Device) {
        // `RequireFree` has already keyed this identity's own row, so `<>` spares it, and with it
        // the password that an empty hash is to keep. Were it still plain, it would be deleted
        // here as another identity.
        const auto replaced =
            call.Db.Query("DELETE FROM identities WHERE user = ? AND kind = ? AND digest <> ? RETURNING digest",
                          {call.UserId, Stored(identity.Kind), DigestOf(call, identity)});
        for (const auto& row : replaced) {
            EndSessionsOf(call, call.UserId, Stored(identity.Kind), row.Text(0));
        }
    }
    Store(call, identity, call.UserId, passwordHash);
    // Counted after the row is stored, so linking an identity again at 64 passes, while a 65th is
    // refused.
    RequireAtMost(Count(call), MaxIdentities, "The number of linked identities");
}

void Identities::Unlink(Call& call, const Identity& identity) {
    // No `OwnerOf` has run here, so the row may still have its plain digest; both are tried. An
    // identity of another account is left alone, as the user must match.
    for (const auto& digest : {DigestOf(call, identity), Crypto::Digest(identity.Subject)}) {
        call.Db.Run("DELETE FROM identities WHERE user = ? AND kind = ? AND digest = ?",
                    {call.UserId, Stored(identity.Kind), digest});
        EndSessionsOf(call, call.UserId, Stored(identity.Kind), digest);
    }
}

void Identities::UnlinkAll(Call& call, IdentityKind kind) {
    const auto removed = call.Db.Query("DELETE FROM identities WHERE user = ? AND kind = ? RETURNING digest",
                                       {call.UserId, Stored(kind)});
    for (const auto& row : removed) {
        EndSessionsOf(call, call.UserId, Stored(kind), row.Text(0));
    }
    // Counts what is left after the delete: an account with one address and nothing else comes to
    // 0 and is refused. If nothing was removed, there is nothing to refuse, whatever the count.
    if (!removed.empty() && Count(call) == 0) {
        throw Refusal(StatusCode::FailedPrecondition, "That is the only way to sign in to this account.");
    }
}

std::vector<std::string> Identities::List(Call& call, IdentityKind kind) {
    std::vector<std::string> subjects;
    // Storing an identity again updates its row in place, so it keeps its `rowid` and its
    // position. A subject that does not unseal is left out, and the list may then be shorter than
    // `Count` suggests.
    for (const auto& row : call.Db.Query("SELECT sealed FROM identities WHERE user = ? AND kind = ? ORDER BY rowid",
                                         {call.UserId, Stored(kind)})) {
        if (auto subject = Crypto::Unseal(row.Text(0), call.Config.TokenSecret)) {
            subjects.push_back(std::move(*subject));
        }
    }
    return subjects;
}

size_t Identities::Count(Call& call) {
    return call.Db.Number("SELECT count(*) FROM identities WHERE user = ?", {call.UserId});
}

} // namespace Corvel::Server
