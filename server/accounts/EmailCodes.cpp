#include "server/accounts/EmailCodes.h"

#include "server/accounts/Identities.h"
#include "server/accounts/Mailer.h"
#include "server/core/Attempts.h"
#include "server/core/Bounds.h"
#include "server/core/Call.h"
#include "server/core/Crypto.h"
#include "server/core/Files.h"

#include <fmt/format.h>

namespace Corvel::Server::EmailCodes {
namespace {

constexpr int64_t LifeMinutes = 10;
constexpr int64_t MaxTries = 5;
constexpr uint32_t CodeRange = 1'000'000;

constexpr AttemptLimit MailsToAddress{"code-mail", 10, 60 * 60,
                                      "Too many codes were asked for. Wait a while before asking for another."};
constexpr AttemptLimit TriesOfAccount{"code", 20, 15 * 60,
                                      "Too many codes were tried. Wait a few minutes and try again."};

std::string Signature(const Call& call, const Identity& address, std::string_view code) {
    const auto text = fmt::format("code\n{}\n{}\n{}", address.Subject, call.UserId, code);
    return Crypto::Sign(text, call.Config.TokenSecret);
}

void DropExpired(Call& call) {
    for (const auto& row : call.Db.Query("DELETE FROM email_codes WHERE expires <= ? RETURNING address", {call.Now})) {
        std::error_code ignored;
        std::filesystem::remove(OutboxFile(call.Host.DataFolder, row.Text(0)), ignored);
    }
}

} // namespace

void Send(Call& call, const Identity& address) {
    DropExpired(call);
    // Kept by a keyed digest, as the identity is, so that the table does not hold the address.
    const auto key = Identities::DigestOf(call, address);
    // Wrong tries carry over to the next code: asking again must not buy more guesses.
    if (call.Db.Number("SELECT tries FROM email_codes WHERE address = ?", {key}) >= MaxTries) {
        throw Refusal(StatusCode::ResourceExhausted, "Too many wrong codes; try again later.");
    }
    Attempts::Count(call, MailsToAddress, {address.Subject, call.UserId});
    const auto code = fmt::format("{:06}", Crypto::RandomBelow(CodeRange));
    call.Db.Run(R"(INSERT INTO email_codes (address, signature, tries, expires) VALUES (?1, ?2, 0, ?3)
                   ON CONFLICT (address) DO UPDATE SET signature = ?2, expires = ?3)",
                {key, Signature(call, address, code), call.Now + LifeMinutes * 60});

    const Mail mail{address.Subject, "Your Corvel code",
                    fmt::format("Code: {}\n\nIt is good for {} minutes.\n", code, LifeMinutes)};
    if (!Mailer::HasRelay(call.Config)) {
        const auto file = OutboxFile(call.Host.DataFolder, key);
        CreatePrivateFolder(file.parent_path());
        WritePrivateFile(file, fmt::format("To: {}\nSubject: {}\n\n{}", mail.To, mail.Subject, mail.Body));
        return;
    }
    if (const auto failure = call.Unlocked([&] { return Mailer::Send(call.Config, mail); })) {
        fmt::print(stderr, "corvel-server: the mail relay refused a code: {}\n", *failure);
        throw Refusal(StatusCode::Unavailable, "The code could not be mailed. Try again in a while.");
    }
}

void Redeem(Call& call, const Identity& address, std::string_view code) {
    RequireText(code, "The code");
    const auto key = Identities::DigestOf(call, address);
    Attempts::Count(call, TriesOfAccount, {call.UserId, Attempts::HostOfPeer(call.Peer)});
    const auto row = call.Db.First("SELECT signature FROM email_codes WHERE address = ? AND expires > ? AND tries < ?",
                                   {key, call.Now, MaxTries});
    if (row && Crypto::SecretsEqual(row->Text(0), Signature(call, address, code))) {
        call.Db.Run("UPDATE email_codes SET signature = '', tries = 0 WHERE address = ?", {key});
        return;
    }
    call.Db.Run("UPDATE email_codes SET tries = tries + 1 WHERE address = ?", {key});
    call.KeepWrites();
    // Past the last try no code of this address works, so the player is told to wait rather than to try again.
    if (call.Db.Number("SELECT tries FROM email_codes WHERE address = ?", {key}) >= MaxTries) {
        throw Refusal(StatusCode::ResourceExhausted, "Too many wrong codes; try again later.");
    }
    throw Refusal(StatusCode::PermissionDenied, "The code is wrong or has expired.");
}

void ForgetPlainAddresses(Call& call) {
    call.Db.Run("DELETE FROM email_codes WHERE substr(address, 1, 2) <> ?", {Crypto::KeyedDigestMark});
}

std::filesystem::path OutboxFile(const std::filesystem::path& dataFolder, std::string_view digest) {
    if (digest.starts_with(Crypto::KeyedDigestMark)) {
        digest.remove_prefix(Crypto::KeyedDigestMark.size());
    }
    return dataFolder / "outbox" / fmt::format("to-{}.eml", digest);
}

} // namespace Corvel::Server::EmailCodes
