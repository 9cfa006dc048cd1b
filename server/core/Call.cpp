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
    _transaction.Commit();
    _transaction.Resume(Intent::Read);
}

} // namespace Corvel::Server
