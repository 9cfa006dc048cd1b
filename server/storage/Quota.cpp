#include "server/storage/Quota.h"

#include "server/core/Bounds.h"
#include "server/core/Call.h"
#include "server/core/Settings.h"
#include "server/core/Status.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>

namespace Corvel::Server {
namespace {

std::atomic<int64_t> ToldAt = 0;

int64_t Steady() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool IsFull(Call& call) {
    const int64_t bound = int64_t{call.Config.StorageMb} << 20;
    if (bound <= 0 || call.Db.Bytes() <= bound) {
        return false;
    }
    const int64_t now = Steady();
    if (auto told = ToldAt.load(); (told == 0 || now - told >= 60 * 60) && ToldAt.compare_exchange_strong(told, now)) {
        fmt::print(stderr,
                   "corvel-server: the database takes more than storage_mb ({} MiB) of server.conf: no player may "
                   "keep more than before until there is room; raise it, or make room\n",
                   call.Config.StorageMb);
    }
    return true;
}

} // namespace

StoreQuota::StoreQuota(Call& call, Sql usage) : _call(call), _usage(usage) {
    if (IsFull(call)) {
        _before = Usage().Number(1);
    }
}

Row StoreQuota::Usage() const {
    return _call.Db.First(_usage, {_call.UserId}).value();
}

void StoreQuota::Require() const {
    const Row usage = Usage();
    const bool isNew = _call.Now - usage.Number(2) < NewUserSeconds;
    RequireAtMost(usage.Number(0), MaxObjectsPerUser, "The number of stored objects");
    RequireAtMost(usage.Number(1), isNew ? MaxBytesPerNewUser : MaxBytesPerUser, "The size of the stored objects");
    if (_before && usage.Number(1) > *_before) {
        throw Refusal(StatusCode::Unavailable,
                      "The server's disk is full, so it takes no changes until there is room.");
    }
}

} // namespace Corvel::Server
