#include "server/core/Call.h"

#include <ctime>

namespace Corvel::Server {

Call::Call(const Resources& resources, Intent intent)
    : Resources(resources), _transaction(Db, intent), Now(Host.Clock ? Host.Clock() : std::time(nullptr)) {}

void Call::KeepWrites() {
    _transaction.Commit();
    _transaction.Resume();
}

void Call::ReadOn() {
    // A SQLite file answers in process, where the reading costs less than another turn at the file.
    if (!Db.IsShared()) {
        return;
    }
    _transaction.Commit();
    _transaction.Resume(Intent::Read);
}

} // namespace Corvel::Server
