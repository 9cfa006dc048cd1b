#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Server {

class Call;

/// Stored as numbers.
enum class IdentityKind { Device = 0, Email = 1, Platform = 2 };

/// Something that signs in to an account. The factories check and normalise what the client sent.
struct Identity {
    static Identity OfDevice(std::string_view deviceId);
    static Identity OfEmail(std::string_view address);
    /// Refuses a token or code that the platform's sign-in service does not vouch for.
    static Identity OfPlatform(Call& call, std::string_view credential);

    IdentityKind Kind;
    std::string Subject;
};

/// Which identity signs in to which account. A device id alone signs in, so subjects are found by digest and kept
/// sealed.
namespace Identities {

struct Owner {
    std::string UserId;
    /// Empty when there is no password.
    std::string PasswordHash;
};

/// What the identity is found by, keyed with the server's digest secret.
std::string DigestOf(const Call& call, const Identity& identity);

/// Keys every identity that is still found by a plain digest and whose sealed subject the server can read; the others
/// are keyed when they next sign in.
void KeyPlainDigests(Call& call);

std::optional<Owner> OwnerOf(Call& call, const Identity& identity);

struct SignedIn {
    std::string UserId;
    /// Whether the account was made by this sign-in.
    bool IsNew = false;
};
/// The identity's user, who is created when there is none.
SignedIn SignIn(Call& call, const Identity& identity);

/// Refuses with AlreadyExists when the identity belongs to an account other than the caller's.
void RequireFree(Call& call, const Identity& identity);

/// Adds a device to the caller's account, or replaces its e-mail or platform identity. An empty hash keeps the
/// password that the address already has.
void Link(Call& call, const Identity& identity, std::string_view passwordHash = {});
void Unlink(Call& call, const Identity& identity);
/// Refuses when nothing of another kind would be left to sign in with.
void UnlinkAll(Call& call, IdentityKind kind);

/// The caller's subjects of one kind, oldest first.
std::vector<std::string> List(Call& call, IdentityKind kind);
size_t Count(Call& call);

} // namespace Identities
} // namespace Corvel::Server
