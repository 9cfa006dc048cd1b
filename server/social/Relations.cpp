#include "server/social/Relations.h"

#include "server/core/Attempts.h"
#include "server/core/Call.h"
#include "server/core/Prefixes.h"
#include "server/core/Standing.h"

#include <map>
#include <utility>

namespace Corvel::Server::Relations {
namespace {

constexpr int64_t MaxFriends = 200;

/// What one player's open requests may hold: in all, and from one network or one site of networks. A stranger with
/// many accounts on one network replaces only its own requests, and needs 20 networks on 10 sites to fill the rest.
constexpr int64_t MaxIncomingRequests = 100;
constexpr int64_t MaxRequestsFromANetwork = 5;
constexpr int64_t MaxRequestsFromASite = 10;

struct Source {
    std::string Network;
    std::string Site;
};

void Set(Call& call, std::string_view other, Relation mine, Relation theirs, std::string_view details) {
    call.Db.Run(R"(INSERT INTO relations (user, other, status, created, details)
                   VALUES (?1, ?2, ?3, ?5, ?6), (?2, ?1, ?4, ?5, ?6)
                   ON CONFLICT (user, other) DO UPDATE SET status = excluded.status, created = excluded.created)",
                {call.UserId, other, mine, theirs, call.Now, Blob{details}});
}

/// Withdraws one of `recipient`'s open requests from the source, or from anyone where its network and site are empty:
/// those of senders of least standing first; of one level, those whose prefix holds the most at the widest width where
/// the senders' prefixes differ, then whose network sent the most, so that one stretch of address space's many senders
/// count as one (`Standing::GivesWayBefore`); then those of players who share no friend with the recipient before
/// those of friends' friends; then the oldest.
void WithdrawOldestRequest(Call& call, std::string_view recipient, const Source& source = {}) {
    struct Held {
        std::string Sender;
        Prefixes From;
        Standing::Level Level;
        bool IsFriendsFriend;
        std::int64_t Order;
        Standing::Holder Weighed = {};
    };
    std::vector<Held> held;
    for (const auto& row : call.Db.Query(R"(
        SELECT box.other, coalesce(source.network, ''), sender.played_since, sender.regular_since,
               EXISTS (SELECT 1 FROM relations mine JOIN relations theirs ON theirs.user = mine.other
                       WHERE mine.user = ?1 AND mine.status = ?3 AND theirs.other = box.other AND theirs.status = ?3),
               row_number() OVER (ORDER BY box.created, box.rowid)
        FROM relations box LEFT JOIN request_sources source USING (user, other)
             JOIN users sender ON sender.id = box.other
        WHERE box.user = ?1 AND box.status = ?2 AND ?4 IN ('', source.network) AND ?5 IN ('', source.site))",
                                         {recipient, IncomingRequest, Friend, source.Network, source.Site})) {
        const Standing::Account account{.PlayedSince = row.Number(2), .RegularSince = row.Number(3)};
        held.push_back(
            {row.Text(0), Prefixes::Of(row.Text(1)), Standing::LevelOf(account), row.Number(4) != 0, row.Number(5)});
    }
    if (held.empty()) {
        return;
    }
    // What each sender's prefixes, and its network, hold of the requests of its level.
    std::map<std::pair<Standing::Level, std::string>, std::int64_t> ofPrefix;
    for (const auto& each : held) {
        for (std::size_t width = 0; width < Widths; ++width) {
            if (each.From.IsOwn(static_cast<Width>(width))) {
                ++ofPrefix[{each.Level, each.From.At[width]}];
            }
        }
    }
    for (auto& each : held) {
        each.Weighed.Of = each.Level;
        for (std::size_t width = 0; width < Widths; ++width) {
            each.Weighed.OfItsPrefixes[width] = ofPrefix[{each.Level, each.From.At[width]}];
        }
        each.Weighed.OfItsNetwork = each.Weighed.OfItsPrefixes[static_cast<std::size_t>(Width::Subscriber)];
    }
    const auto goes = std::ranges::min_element(held, [](const Held& a, const Held& b) {
        if (Standing::GivesWayBefore(a.Weighed, b.Weighed) || Standing::GivesWayBefore(b.Weighed, a.Weighed)) {
            return Standing::GivesWayBefore(a.Weighed, b.Weighed);
        }
        return std::pair(a.IsFriendsFriend, a.Order) < std::pair(b.IsFriendsFriend, b.Order);
    });
    call.Db.Run("DELETE FROM relations WHERE (user = ?1 AND other = ?2) OR (user = ?2 AND other = ?1)",
                {recipient, goes->Sender});
}

int64_t RequestsFrom(Call& call, std::string_view recipient, const Source& source) {
    return call.Db.Number(R"(SELECT count(*) FROM relations JOIN request_sources USING (user, other)
                             WHERE user = ?1 AND status = ?2 AND (network = ?3 OR site = ?4))",
                          {recipient, IncomingRequest, source.Network, source.Site});
}

} // namespace

Relation With(Call& call, std::string_view other) {
    return Relation{call.Db.Number("SELECT status FROM relations WHERE user = ? AND other = ?", {call.UserId, other})};
}

bool AreFriends(Call& call, std::string_view other) {
    return With(call, other) == Friend;
}

std::vector<std::string> FriendsOf(Call& call, std::string_view userId) {
    std::vector<std::string> friends;
    for (const auto& row :
         call.Db.Query("SELECT other FROM relations WHERE user = ? AND status = ?", {userId, Friend})) {
        friends.push_back(row.Text(0));
    }
    return friends;
}

int64_t Count(Call& call, std::string_view userId, Relation relation) {
    return call.Db.Number("SELECT count(*) FROM relations WHERE user = ? AND status = ?", {userId, relation});
}

bool HasRoomForFriend(Call& call, std::string_view userId) {
    return Count(call, userId, Friend) < MaxFriends;
}

void Request(Call& call, std::string_view other, std::string_view details) {
    // A peer that names no address is a network of its own kind, never one that matches every request.
    const auto known = [](std::string name) { return name.empty() ? std::string("?") : name; };
    const Source network{known(Attempts::NetworkOfPeer(call.Peer)), {}};
    const Source site{{}, known(Attempts::WideNetworkOfPeer(call.Peer))};
    if (RequestsFrom(call, other, network) >= MaxRequestsFromANetwork) {
        WithdrawOldestRequest(call, other, network);
    } else if (RequestsFrom(call, other, site) >= MaxRequestsFromASite) {
        WithdrawOldestRequest(call, other, site);
    } else if (Count(call, other, IncomingRequest) >= MaxIncomingRequests) {
        WithdrawOldestRequest(call, other);
    }
    Set(call, other, OutgoingRequest, IncomingRequest, details);
    call.Db.Run(R"(INSERT INTO request_sources (user, other, network, site) VALUES (?1, ?2, ?3, ?4)
                   ON CONFLICT (user, other) DO UPDATE SET network = excluded.network, site = excluded.site)",
                {other, call.UserId, network.Network, site.Site});
}

bool Befriend(Call& call, std::string_view other) {
    if (AreFriends(call, other)) {
        return true;
    }
    if (!HasRoomForFriend(call, call.UserId) || !HasRoomForFriend(call, other)) {
        return false;
    }
    Set(call, other, Friend, Friend, {});
    return true;
}

void End(Call& call, std::string_view other) {
    call.Db.Run("DELETE FROM relations WHERE (user = ?1 AND other = ?2) OR (user = ?2 AND other = ?1)",
                {call.UserId, other});
    call.Db.Run("DELETE FROM room_invites WHERE (sender = ?1 AND recipient = ?2) OR (sender = ?2 AND recipient = ?1)",
                {call.UserId, other});
}

} // namespace Corvel::Server::Relations
