#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/data/DateTime.h"
#include "engine/object/Object.h"

#include <map>
#include <vector>

namespace Corvel {

class EventsDebugController;
class IEventConfig;
enum class EventId;

/// The most recent window of one event's schedules.
struct EventStartData {
    const IEventConfig* EventConfig = nullptr;
    /// The minimum date when no schedule fired within its look-back.
    DateTime StartDate;
    /// The player's own period, in hours; 0 for none.
    int Bleeding = 0;
    /// In hours.
    int Window = 0;
};

/// Turns each event's cron schedules into the start of its latest window, its length and the player's own period.
class EventStartDataProvider final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void Init(const std::vector<const IEventConfig*>& configs);
    /// Takes one "now" for all events.
    void RefreshStartEntries();
    /// Throws for an event that `Init` was not given.
    const EventStartData& GetData(EventId eventId) const;

private:
    void Update(EventStartData& data, DateTime now);

    CachedService<EventsDebugController> _debug;
    std::map<EventId, EventStartData> _entries;
};

} // namespace Corvel
