/*
 * Reads the server's settings from a text file of `name=value` lines and makes the secrets that
 * the file lacks. `Load` parses the text, whether it was read or just made up from defaults,
 * through the same `ReadLine`, and throws on a line or a combination that it does not accept. It
 * writes nothing itself: text that the file should hold waits in `Unwritten` until `Keep` writes
 * it, so secrets made by `Load` last beyond the process only if `Keep` follows. `UpdateNote` looks
 * at the loaded values and words a warning for the operator.
 */
#include "server/core/Settings.h"

#include "server/core/Crypto.h"
#include "server/core/Files.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace Corvel::Server {
namespace {

// Both the argument given to `RandomText` for a new secret and the fewest characters that `Load`
// takes in one. Raising it makes `Load` refuse existing files whose secrets are shorter than the
// new number.
constexpr size_t SecretBytes = 32;

/// The line by which a server notes in the file that a community's database was made beside it. A comment, so that an
/// older server still reads the file.
constexpr std::string_view CommunityNote = "# community: without server.db and backups/ beside this file, the server "
                                           "starts a new, empty one only with --new-community";

// The names here must be ones that `ReadLine` knows, since `Load` parses this text like any file.
// Settings left out of it keep the values of a default `Settings`.
std::string Defaults() {
    const Settings defaults;
    return fmt::format("server_key={}\ntoken_secret={}\ndigest_secret={}\nsession_hours={}\n"
                       "refresh_hours={}\ninvite_host={}\nbackup_hours={}\nbackups_kept={}\n",
                       Crypto::RandomText(), Crypto::RandomText(SecretBytes), Crypto::RandomText(SecretBytes),
                       defaults.SessionHours, defaults.RefreshHours, defaults.InviteHost, defaults.BackupHours,
                       defaults.BackupsKept);
}

// Empty text stays empty, so that what is appended to it does not follow a blank line.
std::string Ended(std::string text) {
    return text.empty() || text.ends_with('\n') ? text : text + '\n';
}

// The whole text must be the number: "24h" stops at the "h" and fails, as do a leading space or
// plus sign, an empty value and one too large for an int. `number` may already be overwritten when
// the result is false, as with "0" where `least` is 1, so a caller must not use it then.
bool ReadNumber(std::string_view text, int& number, int least) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= least;
}

// At least 1, because a token of zero hours would end in the second it was made, and `ClaimsOf`
// refuses an end that is not after now.
bool ReadHours(std::string_view text, int& hours) {
    return ReadNumber(text, hours, 1);
}

/// An object of version texts, each naming another.
bool ReadLinks(std::string_view text, std::string& links) {
    // With exceptions turned off, malformed JSON gives a discarded value, which is no object and
    // so fails the check below. An empty object passes.
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    const bool valid =
        parsed.is_object() && std::ranges::all_of(parsed, [](const auto& value) { return value.is_string(); });
    if (valid) {
        links = text;
    }
    return valid;
}

// Splits at the first "=", so a value may hold more of them: "update_url=x?v=2" gives "x?v=2".
// Nothing is trimmed, so a space before the "=" makes the name unknown. An unknown name is false,
// which stops the load, and of a name given twice the later line wins.
bool ReadLine(std::string_view line, Settings& settings) {
    const auto separator = line.find('=');
    if (separator == std::string_view::npos) {
        return false;
    }
    const auto name = line.substr(0, separator);
    const auto value = line.substr(separator + 1);
    if (name == "server_key") {
        settings.ServerKey = value;
    } else if (name == "token_secret") {
        settings.TokenSecret = value;
    } else if (name == "digest_secret") {
        settings.DigestSecret = value;
    } else if (name == "invite_host") {
        settings.InviteHost = value;
    } else if (name == "min_version") {
        settings.MinVersion = value;
    } else if (name == "recommended_version") {
        settings.RecommendedVersion = value;
    } else if (name == "update_url") {
        settings.UpdateUrl = value;
    } else if (name == "mp_version_compatibility") {
        return ReadLinks(value, settings.VersionCompatibility);
    } else if (name == "smtp_url") {
        settings.SmtpUrl = value;
    } else if (name == "smtp_from") {
        settings.SmtpFrom = value;
    } else if (name == "smtp_user") {
        settings.SmtpUser = value;
    } else if (name == "smtp_password") {
        settings.SmtpPassword = value;
    } else if (name == "smtp_ca") {
        settings.SmtpCaFile = value;
    } else if (name == "session_hours") {
        return ReadHours(value, settings.SessionHours);
    } else if (name == "refresh_hours") {
        return ReadHours(value, settings.RefreshHours);
    } else if (name == "backup_hours") {
        return ReadNumber(value, settings.BackupHours, 0);
    } else if (name == "backups_kept") {
        return ReadNumber(value, settings.BackupsKept, 1);
    } else if (name == "network_sign_in_failures") {
        return ReadNumber(value, settings.NetworkSignInFailures, 1);
    } else if (name == "network_sign_ins") {
        return ReadNumber(value, settings.NetworkSignIns, 1);
    } else if (name == "network_password_sign_ins") {
        return ReadNumber(value, settings.NetworkPasswordSignIns, 1);
    } else if (name == "network_code_mails") {
        return ReadNumber(value, settings.NetworkCodeMails, 1);
    } else if (name == "network_new_accounts") {
        return ReadNumber(value, settings.NetworkNewAccounts, 1);
    } else if (name == "wide_network_new_accounts") {
        return ReadNumber(value, settings.WideNetworkNewAccounts, 1);
    } else if (name == "new_accounts") {
        return ReadNumber(value, settings.NewAccounts, 4);
    } else if (name == "prefix_rises") {
        return ReadNumber(value, settings.PrefixRises, 1);
    } else if (name == "storage_mb") {
        return ReadNumber(value, settings.StorageMb, 0);
    } else if (name == "network_sign_ins_waiting") {
        return ReadNumber(value, settings.NetworkSignInsWaiting, 0);
    } else if (name == "code_mails") {
        return ReadNumber(value, settings.CodeMails, 1);
    } else if (name == "max_connections") {
        return ReadNumber(value, settings.MaxConnections, 1);
    } else if (name == "max_connections_per_address") {
        return ReadNumber(value, settings.MaxConnectionsPerAddress, 1);
    } else if (name == "max_calls_per_address") {
        return ReadNumber(value, settings.MaxCallsPerAddress, 1);
    } else if (name == "connection_memory_mb") {
        return ReadNumber(value, settings.ConnectionMemoryMb, 16);
    } else if (name == "rooms_waiting_per_address") {
        return ReadNumber(value, settings.RoomsWaitingPerAddress, 1);
    } else {
        return false;
    }
    return true;
}

} // namespace

Settings Settings::Load(const std::filesystem::path& file) {
    Settings settings;
    const bool isNew = !std::filesystem::exists(file);
    auto text = isNew ? Defaults() : ReadWholeFile(file);
    if (isNew) {
        settings.Unwritten = text;
    }
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // Looked at before comments are skipped, since the note is one. The match is exact: with a
        // changed wording, files that carry the old note would no longer count as having it.
        settings.HasCommunity = settings.HasCommunity || line == CommunityNote;
        if (!line.empty() && !line.starts_with('#') && !ReadLine(line, settings)) {
            throw std::runtime_error(fmt::format("{}:{}: not a valid setting.", file.string(), number));
        }
    }
    // Checks that need the whole file come after the loop, as the lines may stand in any order.
    if (settings.ServerKey.empty() || settings.TokenSecret.size() < SecretBytes) {
        throw std::runtime_error(fmt::format("{}: needs a server_key, and a token_secret of at least {} characters.",
                                             file.string(), SecretBytes));
    }
    // A missing line and an empty value look the same here.
    if (settings.DigestSecret.empty()) {
        // A file from before the digests were keyed: the identities are keyed anew as the server starts.
        // An emptied line takes it in its place, so that the file keeps one line to put the old one back in.
        settings.DigestSecret = Crypto::RandomText(SecretBytes);
        const auto line = fmt::format("digest_secret={}\n", settings.DigestSecret);
        const std::string emptied = "\ndigest_secret=\n";
        // The newline put in front lets the search match the first line too, and only at a line's
        // start. It also shifts positions by one, so `at`, the newline's place in the longer text,
        // is where the setting's name begins in `text`. The replaced length leaves out that
        // newline but takes in the closing one, which `line` brings back.
        if (const auto at = ("\n" + text).find(emptied); at != std::string::npos) {
            settings.Unwritten = text.replace(at, emptied.size() - 1, line);
        } else {
            // Also reached when an emptied line ends the file without a newline. The appended line
            // then wins, being the later.
            settings.Unwritten = Ended(text) + line;
        }
    } else if (settings.DigestSecret.size() < SecretBytes) {
        throw std::runtime_error(
            fmt::format("{}: the digest_secret needs at least {} characters.", file.string(), SecretBytes));
    }
    if (!settings.SmtpUrl.empty() && settings.SmtpFrom.empty()) {
        throw std::runtime_error(
            fmt::format("{}: a smtp_url needs a smtp_from, the address that codes come from.", file.string()));
    }
    return settings;
}

void Settings::Keep(const std::filesystem::path& file, bool community) {
    // The note is added once, and a later call without `community` does not take it away.
    const bool notes = community && !HasCommunity;
    if (Unwritten.empty() && !notes) {
        return;
    }
    // `Unwritten` is the whole file's text, not an addition to it, so the file is read only when
    // nothing waits. Emptying it keeps a second call from writing again.
    std::string text = Unwritten.empty() ? ReadWholeFile(file) : std::exchange(Unwritten, {});
    if (notes) {
        text = fmt::format("{}{}\n", Ended(std::move(text)), CommunityNote);
        HasCommunity = true;
    }
    WritePrivateFile(file, text);
}

std::string Settings::UpdateNote() const {
    // With neither version set there is nothing to warn of, and the result is empty.
    if (MinVersion.empty() && RecommendedVersion.empty()) {
        return {};
    }
    const bool isWebPage = UpdateUrl.starts_with("https://") || UpdateUrl.starts_with("http://");
    if (isWebPage) {
        return {};
    }
    // At least one of the two is set by now, so an empty `MinVersion` means that
    // `RecommendedVersion` asks.
    const std::string_view asking = MinVersion.empty()           ? "recommended_version"
                                    : RecommendedVersion.empty() ? "min_version"
                                                                 : "min_version and recommended_version";
    const std::string_view page = UpdateUrl.empty() ? "no update_url" : "an update_url that is no web page";
    return fmt::format("server.conf sets {} with {}: a game that it asks to update gets no page to open (unless "
                       "its remote configuration names a StoreLink), and is told to install the latest version the "
                       "way it was installed. Set update_url to the update's web page, https://...",
                       asking, page);
}

} // namespace Corvel::Server
