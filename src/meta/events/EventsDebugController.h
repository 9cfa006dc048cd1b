#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel {

class IEventConfig;
enum class EventId;

/// Lets a tester force the live events onto daily 24-hour windows, free of the games-played gate, and switch each one
/// on or off. Without its override it passes each configuration's own values through.
class EventsDebugController final : public Object, public IService, public IDebuggable {
public:
    static constexpr std::string_view OverridingKey = "EventsDebugController.IsOverriding";
    static constexpr std::string_view EventsEnabledKey = "EventsDebugController.EventsEnabled";

    struct EventStateModel {
        const IEventConfig* Config = nullptr;
        bool IsEnabled = true;
        std::string PrettyName;
    };

    void OnServiceInitialize() override;
    /// Throws when the stored flags are not numbers.
    void Initialize(const std::vector<const IEventConfig*>& configs);
    void DrawDebuggerMenu(FieldGroup& group) override;

    bool IsOverriding() const { return _isOverriding; }
    std::vector<std::string> GetCronSchedules(const IEventConfig& config) const;
    std::vector<int> GetWindowDurationsInHours(const IEventConfig& config) const;
    std::vector<int> GetBleedingTimesInHours(const IEventConfig& config) const;
    bool GetIsEnabledValue(const IEventConfig& config) const;
    int GetFirstTimeAppearanceValue(const IEventConfig& config) const;
    bool IsEnabledAndFtaReached(const IEventConfig& config) const;

    void OnOverrideChanged(bool value);
    void OnEventChanged(const IEventConfig& config, bool value);

private:
    const EventStateModel* StateOf(const IEventConfig& config) const;
    void Save() const;
    void RunTeamBattleHomeCheck() const;

    std::vector<const IEventConfig*> _configs;
    std::map<EventId, EventStateModel> _eventStates;
    bool _isOverriding = false;
};

} // namespace Corvel
