#include "server/accounts/EmailCodes.h"

#include "server/accounts/BoundOfHour.h"
#include "server/accounts/Guesses.h"
#include "server/accounts/Identities.h"
#include "server/accounts/Mailer.h"
#include "server/core/Attempts.h"
#include "server/core/Bounds.h"
#include "server/core/Call.h"
#include "server/core/Crypto.h"
#include "server/core/Files.h"
#include "server/core/Standing.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace Corvel::Server::EmailCodes {
namespace {

constexpr int64_t LifeMinutes = 10;
/// Wrong tries at one kept code, past which it works no more: however many networks guess, a code meets at most this
/// many guesses where the address keeps it and as many where the network that asked for it does.
constexpr int64_t TriesOfCode = 5;
constexpr uint32_t CodeRange = 1'000'000;

/// Wrong tries carry over to the next code, so that asking again buys a network no more guesses.
constexpr GuessLimits WrongCodes{.OfPair = {"code", 5, 15 * 60},
                                 .OfAddress = {"code-address", 20, 5 * 60},
                                 .WaitMessage = "Too many wrong codes; try again later."};

/// Five codes at once, then one every 12 minutes, for one network at one address; ten an hour for an address from
/// all other networks together, so that strangers on any number of them mail it no more, counted apart for each
/// standing of the networks (`Standing`), so that what strangers asked leaves a player's network its own ten. A
/// network that signed in to the address lately is bound there by its own requests and the bound in all only: the
/// owner gets her code whatever strangers asked.
constexpr AttemptRate MailsOfPair = AttemptRate::PerHour("code-mail", 5);
constexpr AttemptRate MailsToAddress = AttemptRate::PerHour("code-mail-address", 10);
/// What a network's standing covers of the codes to addresses that it never signed in to: a household's few an hour.
constexpr std::string_view CodesOfHousehold = "code-mail-household";
constexpr std::string_view TooManyMails = "Too many codes were asked for. Wait a while before asking for another.";

/// Where the caller's network signed in to the address lately, its code stands with the players' inside the bound in
/// all: the owner's proof is her own, and a stranger's many addresses each signed in to once share one level's share
/// by prefix.
Standing::Level LevelOfKnown(Standing::Level ofNetwork) {
    return std::max(ofNetwork, Standing::Level::Played);
}

/// Refuses, keeping the counts so far, unless the caller's network may have another code mailed to the address; then
/// counts it.
void CountMail(Call& call, const Identity& address) {
    Guesses guesses(call, address, WrongCodes);
    const auto refuse = [&](std::string_view message) {
        call.KeepWrites();
        throw Refusal(StatusCode::ResourceExhausted, std::string(message));
    };
    const bool isKnown = guesses.IsKnown();
    const auto network = Attempts::NetworkOfPeer(call.Peer);
    const auto level =
        isKnown ? call.Standings.OfNetwork(network) : Standing::BorrowedOfHour(call, CodesOfHousehold, network);
    const auto addressOfLevel = Attempts::Pair(address.Subject, std::to_string(static_cast<int>(level)));
    if (Attempts::WaitOf(call, MailsOfPair, guesses.Pair()) > 0 ||
        (!isKnown && Attempts::WaitOf(call, MailsToAddress, addressOfLevel) > 0)) {
        refuse(TooManyMails);
    }
    const auto ofNetwork = AttemptRate::PerHour("code-mail-network", call.Config.NetworkCodeMails);
    if (!isKnown && Attempts::WaitOf(call, ofNetwork, network) > 0) {
        refuse("Too many codes were asked for from your network. Wait a while before asking for another.");
    }
    BoundOfHour inAll(call, "code-mail-all", call.Config.CodeMails, isKnown ? LevelOfKnown(level) : level);
    if (!inAll.HasRoom(fmt::format("more codes are asked for than code_mails ({} an hour) of server.conf allows; the "
                                   "rest are refused, and a share stays kept for the networks where players of "
                                   "standing play or signed in before",
                                   call.Config.CodeMails))) {
        refuse("The server has mailed all the codes that it may for now. Try again in a while.");
    }
    Attempts::Add(call, MailsOfPair, guesses.Pair());
    Attempts::Add(call, MailsToAddress, addressOfLevel);
    Attempts::Add(call, ofNetwork, network);
    if (!isKnown) {
        Standing::CountBorrowedOfHour(call, CodesOfHousehold, network, inAll.Level());
    }
    inAll.Take();
}

/// A relay may take seconds to answer, or its time-out to give up, and a mail on its way holds one of the few workers
/// of sign-ins and codes meanwhile: past this many at once, a request is told that the server is busy, before anything
/// is counted, so that a slow relay and many requests leave the sign-ins their workers. Strangers share theirs by site
/// and leave the rest to networks of standing (`Standing::HasRoom`), so that a crowd of fresh addresses asking for
/// codes never holds a returning player's behind theirs.
constexpr int MailsAtOnce = 2;

class MailSlots {
public:
    bool TryTake(Standing::Level level, const std::string& site) {
        const std::lock_guard lock(_mutex);
        const Standing::Share share{.Of = level,
                                    .InAll = Count([](const Held&) { return true; }),
                                    .UpToItsLevel = Count([&](const Held& each) { return each.Level <= level; }),
                                    .OfItsSite = Count([&](const Held& each) {
                                        return each.Level == Standing::Level::None && each.Site == site;
                                    })};
        if (!Standing::HasRoom(share, MailsAtOnce)) {
            return false;
        }
        _sending.push_back({level, site});
        return true;
    }
    void Give(Standing::Level level, const std::string& site) {
        const std::lock_guard lock(_mutex);
        const auto held =
            std::ranges::find_if(_sending, [&](const Held& each) { return each.Level == level && each.Site == site; });
        if (held != _sending.end()) {
            _sending.erase(held);
        }
    }

private:
    struct Held {
        Standing::Level Level;
        std::string Site;
    };

    template <class Which>
    std::int64_t Count(Which which) const {
        return std::ranges::count_if(_sending, which);
    }

    std::mutex _mutex;
    std::vector<Held> _sending;
};

MailSlots mailSlots;

/// Holds a slot for as long as it lives.
class MailSlot {
public:
    MailSlot(Standing::Level level, std::string site) : _level(level), _site(std::move(site)) {
        if (!mailSlots.TryTake(_level, _site)) {
            throw Refusal(StatusCode::Unavailable, BusyText, RefusalReason::Busy);
        }
    }
    ~MailSlot() { mailSlots.Give(_level, _site); }
    MailSlot(const MailSlot&) = delete;
    MailSlot& operator=(const MailSlot&) = delete;

private:
    Standing::Level _level;
    std::string _site;
};

std::string Signature(const Call& call, const Identity& address, std::string_view code) {
    const auto text = fmt::format("code\n{}\n{}\n{}", address.Subject, call.UserId, code);
    return Crypto::Sign(text, call.Config.TokenSecret);
}

/// Where the caller's network keeps the latest code that it asked for, beside the address's latest of all: a stranger's
/// request replaces the one and not the owner's other.
std::string KeyOfNetwork(const Call& call, const Identity& address) {
    return Crypto::KeyedDigest(Attempts::Pair(address.Subject, Attempts::NetworkOfPeer(call.Peer)),
                               call.Config.DigestSecret);
}

void DropExpired(Call& call) {
    for (const auto& row : call.Db.Query("DELETE FROM email_codes WHERE expires <= ? RETURNING address", {call.Now})) {
        std::error_code ignored;
        std::filesystem::remove(OutboxFile(call.Host.DataFolder, row.Text(0)), ignored);
    }
}

} // namespace

void Send(Call& call, const Identity& address) {
    std::optional<MailSlot> slot;
    if (Mailer::HasRelay(call.Config)) {
        const auto network = Attempts::NetworkOfPeer(call.Peer);
        const auto level = std::max(call.Standings.OfNetwork(network), call.Level);
        slot.emplace(level, Standing::SiteOf(network));
    }
    DropExpired(call);
    // Kept by a keyed digest, as the identity is, so that the table does not hold the address.
    const auto key = Identities::DigestOf(call, address);
    CountMail(call, address);
    const auto code = fmt::format("{:06}", Crypto::RandomBelow(CodeRange));
    for (const auto& row : {key, KeyOfNetwork(call, address)}) {
        call.Db.Run(R"(INSERT INTO email_codes (address, signature, tries, expires) VALUES (?1, ?2, 0, ?3)
                       ON CONFLICT (address) DO UPDATE SET signature = ?2, tries = 0, expires = ?3)",
                    {row, Signature(call, address, code), call.Now + LifeMinutes * 60});
    }

    const Mail mail{address.Subject, "Your Corvel code",
                    fmt::format("Code: {}\n\nIt is good for {} minutes.\n", code, LifeMinutes)};
    if (!Mailer::HasRelay(call.Config)) {
        const auto file = OutboxFile(call.Host.DataFolder, key);
        CreatePrivateFolder(file.parent_path());
        WritePrivateFile(file, fmt::format("To: {}\nSubject: {}\n\n{}", mail.To, mail.Subject, mail.Body));
        return;
    }
    if (const auto failure = call.Unlocked([&] { return Mailer::Send(call.Config, mail); })) {
        // The request stays counted, so that a failing relay is not asked again at a stranger's pace.
        fmt::print(stderr, "corvel-server: the mail relay did not take a code: {}\n", *failure);
        throw Refusal(StatusCode::Unavailable, "The code could not be mailed. Try again later.",
                      RefusalReason::MailNotSent);
    }
}

void CountLookup(Call& call, const Identity& address) {
    if (Guesses(call, address, WrongCodes).IsKnown()) {
        return;
    }
    const auto network = Attempts::NetworkOfPeer(call.Peer);
    const auto ofNetwork = AttemptRate::PerHour("address-lookup-network", call.Config.NetworkCodeMails);
    if (Attempts::WaitOf(call, ofNetwork, network) > 0) {
        throw Refusal(StatusCode::ResourceExhausted,
                      "Too many addresses were asked about from your network. Wait a while before asking again.");
    }
    Attempts::Add(call, ofNetwork, network);
    // Kept with the answer, which refuses the call.
    call.KeepWrites();
}

void RequireTurn(Call& call, const Identity& address) {
    Guesses(call, address, WrongCodes).RequireTurn();
}

void Redeem(Call& call, const Identity& address, std::string_view code) {
    RequireText(code, "The code");
    const auto key = Identities::DigestOf(call, address);
    // Strangers' wrong tries slow their own networks: the owner's fresh code works at its first try whatever strangers
    // elsewhere tried.
    Guesses guesses(call, address, WrongCodes);
    guesses.RequireTurn();
    // The address's latest code, or the latest that this network asked for, while it has tries left.
    const auto signature = Signature(call, address, code);
    const auto network = KeyOfNetwork(call, address);
    const auto live =
        call.Db.Query("SELECT signature FROM email_codes WHERE address IN (?, ?) AND expires > ? AND tries < ?",
                      {key, network, call.Now, TriesOfCode});
    if (std::ranges::any_of(live, [&](const Row& row) { return Crypto::SecretsEqual(row.Text(0), signature); })) {
        // Once, wherever it is kept.
        call.Db.Run("UPDATE email_codes SET signature = '' WHERE signature = ?", {signature});
        guesses.Right();
        return;
    }
    // A stranger's wrong tries end the address's latest code at most, and never the one that the owner's network
    // keeps; they are kept with the refusal.
    call.Db.Run("UPDATE email_codes SET tries = tries + 1 WHERE address IN (?, ?)", {key, network});
    guesses.Wrong(StatusCode::PermissionDenied, "The code is wrong or has expired.");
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
