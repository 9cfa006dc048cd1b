#pragma once

#include "core/services/IService.h"
#include "engine/data/DateTime.h"
#include "engine/object/Object.h"
#include "meta/home/events/EventButtonView.h"

#include <string>
#include <vector>

namespace Corvel {

/// The schedule and the gating of one timed event.
class IEventConfig {
public:
    virtual EventId GetEventId() const = 0;
    virtual std::vector<std::string> GetCronSchedules() const = 0;
    virtual std::vector<int> GetScheduleTypes() const = 0;
    virtual std::vector<int> GetWindowDurationsInHours() const = 0;
    virtual std::vector<int> GetBleedingTimesInHours() const = 0;

protected:
    ~IEventConfig() = default;
};

/// What a timed event does when an instance of it starts and ends.
class IEventController {
public:
    virtual EventId GetEventId() const = 0;
    virtual bool TryStartEvent() = 0;
    virtual void OnEventStarted(int eventInstanceId) = 0;
    virtual void OnEventExpired(int eventInstanceId) = 0;

protected:
    ~IEventController() = default;
};

/// Starts and expires the instances of the timed events, and keeps their state.
// TODO(meta/events): the schedules, the start and expiry passes and the cached state; as it stands no instance starts
class EventsController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    /// 0 while none has ever started.
    static int GetLastEventInstanceId(EventId eventId);
    static int GetLastEventInstanceId(const IEventConfig& config) {
        return GetLastEventInstanceId(config.GetEventId());
    }
    /// The minimum date while no instance runs.
    static DateTime GetLastEventEndDate(EventId) { return DateTime::MinValue(); }
};

} // namespace Corvel
