#pragma once

#include <filesystem>
#include <string>

namespace Corvel::Server {

/// What the operator may set in the data folder's server.conf.
struct Settings {
    /// Reads the file, or makes the settings of a new one with fresh secrets when there is none; an emptied
    /// digest_secret is given a fresh one. Writes nothing: Keep does, once the start is sure, so that a start that is
    /// refused changes nothing.
    static Settings Load(const std::filesystem::path& file);

    /// Writes what Load added to the file, and notes in it that a community's database is beside it when `community`
    /// says so and the file does not say it yet.
    void Keep(const std::filesystem::path& file, bool community);

    /// A sentence for the operator when games that are asked to update get no page to update from; empty otherwise.
    std::string UpdateNote() const;

    /// What a game must know to sign players in.
    std::string ServerKey;
    /// Signs sessions and seals identities; known to the server alone.
    std::string TokenSecret;
    /// Keys the digests that identities and addresses are looked up by, so that a copy of the database alone does not
    /// tell whose address it holds. Added to an older server.conf as it is read.
    std::string DigestSecret;
    int SessionHours = 2;
    int RefreshHours = 30 * 24;
    /// The host of invitation links; the server's public host when empty.
    std::string InviteHost;
    /// Games older than this must update to play on; empty lets every version play.
    std::string MinVersion;
    /// Games older than this are asked to update, and may play on.
    std::string RecommendedVersion;
    /// Where the update is found: a web page that the game opens for the player.
    std::string UpdateUrl;
    /// Which game versions may share a party room: a JSON object that links each version to one it plays with.
    /// Versions that no link joins play only with their own.
    std::string VersionCompatibility = "{}";
    /// The relay that mails codes, such as "smtps://mail.example.org" or "smtp://relay:587" (which must offer
    /// STARTTLS); when empty, codes stay in the data folder's outbox.
    std::string SmtpUrl;
    /// The sender of the codes, and the relay's login when it wants one.
    std::string SmtpFrom;
    std::string SmtpUser;
    std::string SmtpPassword;
    /// A file of the authorities that vouch for the relay, for one with a certificate of a private authority; empty
    /// trusts the system's.
    std::string SmtpCaFile;
    /// How often the database is copied into the data folder's backups/, and how many copies are kept. 0 hours takes
    /// none.
    int BackupHours = 24;
    int BackupsKept = 7;
    /// What one network may do in an hour, at once or spread out: behind one address may stand a household or a
    /// school. Wrong passwords and codes count only at addresses that the network has not signed in to before.
    int NetworkSignInFailures = 100;
    /// Sign-ins of any kind, and by password, which hashes: ten times an hour's worth of one account's.
    int NetworkSignIns = 36'000;
    int NetworkPasswordSignIns = 600;
    int NetworkCodeMails = 30;
    int NetworkNewAccounts = 60;
    /// New accounts of one IPv6 site (its first 48 bits), which holds 65,536 of the networks above; and in all, of
    /// which a quarter is kept for sites and IPv4 addresses that made none in the last hour, so that new players still
    /// start while others flood.
    int WideNetworkNewAccounts = 240;
    int NewAccounts = 1'200;
    /// How many accounts one provider's IPv6 /32 lifts to a level at once, its earned level (`Standing::Rise`); each
    /// narrower prefix half the one wider, an IPv4 /16 twice as many; each has as many again over two hours.
    int PrefixRises = 64;
    /// What the database may take, in MiB, before a write that makes a player keep more is refused as on a full disk;
    /// 0 bounds it by the disk alone.
    int StorageMb = 10'240;
    /// One network's password sign-ins that may wait at once for its turn at the hash, which each network has one of at
    /// a time; more are told that the server is busy.
    int NetworkSignInsWaiting = 2;
    /// The codes that the server mails in an hour in all.
    int CodeMails = 300;
    /// The backend's connections at once, in all and from one address (an IPv6 network of 64 bits counts as one);
    /// more are refused until some close.
    int MaxConnections = 10'000;
    int MaxConnectionsPerAddress = 5'000;
    /// The backend's calls that one address (an IPv6 network of 64 bits) may have in hand at once, over all its
    /// connections; more are told that the server is busy. A connection itself has 32 at once, and sends more as those
    /// are answered.
    int MaxCallsPerAddress = 128;
    /// What the backend's connections may take of memory, in MiB: past it the library reads less at a time and
    /// closes idle connections first.
    int ConnectionMemoryMb = 1'024;
    /// The room connections that may wait to sign in from one address at once; more are refused until some do.
    int RoomsWaitingPerAddress = 32;

    /// The file's note that a community's database was made beside it: when that database and all its backups are
    /// gone, the server starts a new, empty community only when the host asks for one.
    bool HasCommunity = false;
    /// The file's text with what Load added (a new file, or a fresh digest_secret), until Keep writes it; empty when
    /// the file is as it was read.
    std::string Unwritten;
};

} // namespace Corvel::Server
