/*
 * Keeps a database row for each room with the address and pin of the server holding it, so that
 * servers sharing the database can redirect a join. The hub calls the functions from Book outside
 * its lock: a lookup before joining a room it lacks, a record after creating one, and a removal
 * and keep-alive when it sweeps. Each query runs through InCall, so a database exception costs the
 * hub an answer, not the join.
 */
#include "server/rooms/RoomHomes.h"

#include "server/core/Call.h"

#include <atomic>
#include <memory>

namespace Corvel::Server::RoomHomes {
namespace {

/// How often a server says that it still holds its rooms, and how long the others believe it.
constexpr int64_t KeepAliveSeconds = 30;
// A row last seen at 1000 is believed up to 1089: at 1090 the lookup's `seen > 1000` no longer
// holds.
constexpr int64_t BelievedSeconds = 3 * KeepAliveSeconds;

/// Runs `work` in a call of its own; a failure is logged as a call's would be, and changes nothing.
template <class Work>
auto InCall(const Resources& resources, Intent intent, Work work) -> decltype(work(std::declval<Call&>())) {
    try {
        Call call(resources, intent);
        auto result = work(call);
        call.Commit();
        return result;
    } catch (const std::exception& error) {
        if (resources.Host.OnCall) {
            resources.Host.OnCall({"(room homes)", StatusCode::Internal, error.what()});
        }
    } catch (const Database::Stale&) {
        // A reader that would have written; these calls only read or only write.
    }
    // For a lookup this is nullopt, the same as no row found, so the hub handles the join itself.
    return {};
}

} // namespace

RoomHub::HomeBook Book(const Resources& resources, const std::string& pin) {
    // Copies of the KeepAlive lambda share this one time.
    auto lastSaid = std::make_shared<std::atomic<int64_t>>(0);
    return {
        .FindElsewhere = [resources, pin](const std::string& room) -> std::optional<RoomHub::Home> {
            return InCall(resources, Intent::Read, [&](Call& call) -> std::optional<RoomHub::Home> {
                // A leftover row with this server's own address must not count, or the joiner
                // would be sent back here.
                const auto row = call.Db.First("SELECT address, pin FROM room_homes WHERE room = ? AND "
                                               "address <> ? AND seen > ?",
                                               {room, call.Host.RoomsAddress, call.Now - BelievedSeconds});
                return row ? std::optional(RoomHub::Home{row->Text(0), row->Text(1)}) : std::nullopt;
            });
        },
        .Record =
            [resources, pin](const std::string& room) {
                InCall(resources, Intent::Write, [&](Call& call) {
                    return call.Db.Run(R"(INSERT INTO room_homes (room, address, pin, seen) VALUES (?1, ?2, ?3, ?4)
                                          ON CONFLICT (room) DO UPDATE SET address = ?2, pin = ?3, seen = ?4)",
                                       {room, call.Host.RoomsAddress, pin, call.Now});
                });
            },
        .Forget =
            [resources](const std::string& room) {
                InCall(resources, Intent::Write, [&](Call& call) {
                    // If another server has since recorded the room, its row stays.
                    return call.Db.Run("DELETE FROM room_homes WHERE room = ? AND address = ?",
                                       {room, call.Host.RoomsAddress});
                });
            },
        .KeepAlive =
            [resources, lastSaid] {
                const int64_t now = resources.Host.Clock ? resources.Host.Clock() : std::time(nullptr);
                if (now - lastSaid->load() < KeepAliveSeconds) {
                    return;
                }
                // Stored before the write, so a failed update waits for the next interval instead
                // of being retried on each sweep.
                lastSaid->store(now);
                InCall(resources, Intent::Write, [&](Call& call) {
                    return call.Db.Run("UPDATE room_homes SET seen = ? WHERE address = ?",
                                       {call.Now, call.Host.RoomsAddress});
                });
            },
    };
}

void Claim(const Resources& resources) {
    InCall(resources, Intent::Write, [&](Call& call) {
        // Must run before the first Record, whose row it would delete too.
        return call.Db.Run("DELETE FROM room_homes WHERE address = ?", {call.Host.RoomsAddress});
    });
}

} // namespace Corvel::Server::RoomHomes
