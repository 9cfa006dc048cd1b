#include "server/core/Attempts.h"

#include "server/core/Call.h"
#include "server/core/Crypto.h"
#include "server/core/Status.h"

#include <fmt/format.h>

namespace Corvel::Server::Attempts {
namespace {

/// Keyed, since a target may be an address.
std::string DigestOf(const Call& call, const AttemptLimit& limit, std::string_view target) {
    return Crypto::KeyedDigest(fmt::format("{}\n{}", limit.Kind, target), call.Config.DigestSecret);
}

/// Counts older than any window are dropped, a few at a time.
constexpr int64_t KeptSeconds = 24 * 60 * 60;

/// When the current window of the limit began.
int64_t WindowOf(const Call& call, const AttemptLimit& limit) {
    return call.Now - call.Now % limit.WindowSeconds;
}

int64_t TriesSoFar(Call& call, const AttemptLimit& limit, const std::string& digest) {
    return call.Db.Number("SELECT count FROM attempts WHERE digest = ? AND window = ?",
                          {digest, WindowOf(call, limit)});
}

} // namespace

void Count(Call& call, const AttemptLimit& limit, std::initializer_list<std::string_view> targets) {
    call.Db.Run("DELETE FROM attempts WHERE rowid IN (SELECT rowid FROM attempts WHERE window < ? LIMIT 64)",
                {call.Now - KeptSeconds});
    bool exhausted = false;
    for (const auto target : targets) {
        if (target.empty()) {
            continue;
        }
        const auto digest = DigestOf(call, limit, target);
        exhausted |= TriesSoFar(call, limit, digest) >= limit.Tries;
        call.Db.Run(R"(INSERT INTO attempts (digest, window, count) VALUES (?1, ?2, 1)
                       ON CONFLICT (digest) DO UPDATE
                       SET count = CASE WHEN attempts.window = ?2 THEN attempts.count + 1 ELSE 1 END, window = ?2)",
                    {digest, WindowOf(call, limit)});
    }
    if (exhausted) {
        call.KeepWrites();
        throw Refusal(StatusCode::ResourceExhausted, std::string(limit.Message));
    }
}

std::string HostOfPeer(std::string_view peer) {
    if (const auto scheme = peer.find(':'); scheme != std::string_view::npos) {
        peer.remove_prefix(scheme + 1);
    }
    const auto port = peer.rfind(':');
    const bool hasPort = port != std::string_view::npos && port + 1 < peer.size() &&
                         peer.find_first_not_of("0123456789", port + 1) == std::string_view::npos;
    return std::string(hasPort ? peer.substr(0, port) : peer);
}

} // namespace Corvel::Server::Attempts
