#include "meta/events/EventsController.h"

#include "core/storage/VandorStorage.h"
#include "engine/data/Enum.h"

namespace Corvel {

int EventsController::GetLastEventInstanceId(EventId eventId) {
    return VandorStorage::GetInt("Quorvin.Opti." + Enum::Name(eventId) + ".LastInstanceId");
}

} // namespace Corvel
