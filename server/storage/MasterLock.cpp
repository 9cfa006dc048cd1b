/*
 * Keeps one row per user, naming the installation that is master and the one taking over; a
 * handover loads the lock, begins a sync and completes it, and both later steps save the whole
 * row.
 */
#include "server/storage/MasterLock.h"

#include "server/core/Call.h"

namespace Corvel::Server {
namespace {

/// Well within the three minutes that another device is prepared to wait.
constexpr int64_t SyncSeconds = 30;

void Save(Call& call, const MasterLock& lock) {
    call.Db.Run(R"(INSERT INTO sync_locks (user, master, syncing, deadline) VALUES (?1, ?2, ?3, ?4)
                   ON CONFLICT (user) DO UPDATE SET master = ?2, syncing = ?3, deadline = ?4)",
                {call.UserId, lock.Master, lock.Syncing, lock.Deadline});
}

} // namespace

MasterLock MasterLock::Load(Call& call) {
    const auto row = call.Db.First("SELECT master, syncing, deadline FROM sync_locks WHERE user = ?", {call.UserId});
    if (!row) {
        return {};
    }
    // A sync begun at 1000 has its deadline at 1030: it still holds at 1029, and reads as none
    // from 1030.
    if (row->Number(2) <= call.Now) {
        return {row->Text(0)};
    }
    return {row->Text(0), row->Text(1), row->Number(2)};
}

void MasterLock::BeginSync(Call& call, std::string_view installationId) {
    Syncing = installationId;
    Deadline = call.Now + SyncSeconds;
    Save(call, *this);
}

// Syncing must be set, as it becomes the master; it is copied before the assignment empties it.
void MasterLock::CompleteSync(Call& call) {
    *this = MasterLock{Syncing};
    Save(call, *this);
}

} // namespace Corvel::Server
