#pragma once

#include "engine/object/Event.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Corvel {

/// What the game was started for, as a phone's launcher hands it over: an action and its extras. On the desktop they
/// come from the command line, `--intent-action NAME` and `--intent-extra KEY=VALUE` (repeatable), or, when the command
/// line names no action, from the environment: CORVEL_INTENT_ACTION, and CORVEL_INTENT_EXTRAS as KEY=VALUE pairs
/// separated by commas. An ordinary launch has no action.
class LaunchIntent {
public:
    struct Intent {
        std::string Action;
        std::map<std::string, std::string, std::less<>> Extras;
    };

    /// The process's arguments after its name. Throws std::invalid_argument for one it does not know.
    static void SetArguments(std::span<const std::string> arguments);
    /// Stands in place of the command line and the environment; `std::nullopt` returns to them.
    static void Override(std::optional<Intent> intent);

    /// Nothing for an ordinary launch.
    static std::optional<Intent> Current();
    /// A second start handed its intent to the game that runs, as a phone hands a new intent to an app in the
    /// background: it becomes the current one, and `Arrived` is raised on the main thread.
    static void Arrive(Intent intent);
    static Event<>& Arrived();
    /// The extra as a whole number; `defaultValue` when it is missing or is none.
    static int IntExtra(const Intent& intent, std::string_view name, int defaultValue);
};

} // namespace Corvel
