#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "meta/home/events/EventButtonView.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel {

class EventStartDataProvider;
class EventsDebugController;
enum class GameMode : uint8_t;
struct EventStartData;

/// The schedule and the gating of one timed event. Whatever implements it is also a `FeatureConfig`, whose switch and
/// first appearance are the event's.
class IEventConfig {
public:
    virtual EventId GetEventId() const = 0;
    virtual std::vector<std::string> GetCronSchedules() const = 0;
    virtual std::vector<int> GetScheduleTypes() const = 0;
    virtual std::vector<int> GetWindowDurationsInHours() const = 0;
    virtual std::vector<int> GetBleedingTimesInHours() const = 0;

    /// The remote switch.
    bool GetIsEnabledValue() const;
    /// The games to be played before the event can appear.
    int GetFirstTimeAppearanceValue() const;

protected:
    ~IEventConfig() = default;
};

/// What a timed event does when an instance of it starts and ends.
class IEventController {
public:
    virtual EventId GetEventId() const = 0;
    /// False to be asked again at the next activation.
    virtual bool TryStartEvent() = 0;
    virtual void OnEventStarted(int eventInstanceId) = 0;
    virtual void OnEventExpired(int eventInstanceId) = 0;

protected:
    ~IEventController() = default;
};

/// Decides which instance of each timed event runs now, starts and expires them through their controllers, and keeps
/// each event's active flag, instance id and personal start across restarts.
class EventsController final : public AsyncService {
public:
    static constexpr float RefreshInterval = 1.f;

    /// What the registry remembers of one event.
    struct EventData {
        bool IsActive = false;
        int LastInstanceId = 0;
        /// When the player's own period of the last instance began; the minimum date for none.
        DateTime LastBleedingStart;
        DateTime LastEndDate;
    };

    /// The events that the registry runs, in the order of its passes.
    static std::vector<const IEventConfig*> EventConfigs();

    EventsController();

    void OnServiceInitialize() override;

    static bool IsEventActive(EventId eventId);
    /// 0 while none has ever started.
    static int GetLastEventInstanceId(EventId eventId);
    static int GetLastEventInstanceId(const IEventConfig& config) {
        return GetLastEventInstanceId(config.GetEventId());
    }
    /// The minimum date for none.
    static DateTime GetLastInstanceBleedingStart(EventId eventId);
    /// The id of the instance that starts at that date.
    static int InstanceIdOf(DateTime windowStart);
    /// The end of the running or last instance, from the registered registry; the minimum date without one.
    static DateTime GetLastEventEndDate(EventId eventId);

    DateTime LastEventEndDate(EventId eventId);
    /// Zero while the event does not run; negative once its end has passed and no expiry pass has seen it yet.
    TimeSpan GetEventMissingTime(EventId eventId);

    void CheckExpiredEvents();
    void TryActivateEvents();
    /// Tells the event's controller that its instance ended, and leaves the active flags as they are.
    void ForceExpireEvent(const IEventConfig& config);
    void ClearData();
    void ClearData(EventId eventId);

    bool IsInitialized() const { return _isInitialized; }

private:
    void OnDispose() override;
    void Initialize();
    void EnsureInitialized();
    bool IsEnabled(const IEventConfig& config, int gamesPlayed);
    void TryActivate(const IEventConfig& config, DateTime now, int gamesPlayed);
    void CheckExpired(const IEventConfig& config, DateTime now, int gamesPlayed);
    DateTime EndDateOf(const EventStartData& start) const;
    Handle<IEventController> ControllerOf(EventId eventId) const;
    void SetActive(EventId eventId, bool isActive);
    void OnGameEnded(GameMode mode);
    Task<> RefreshLoop();

    CachedService<EventsDebugController> _debug;
    CachedService<EventStartDataProvider> _startData;
    std::vector<const IEventConfig*> _configs;
    std::map<EventId, EventData> _data;
    std::map<EventId, Handle<IEventController>> _controllers;
    bool _isInitialized = false;
};

} // namespace Corvel
