/*
 * Decides which intent is current: an override first, then the stored one from the command line or
 * a later arrival, then the environment, which is read afresh at each call. Arrive stores its
 * intent before it raises the event, so a handler that asks Current finds the new one, unless an
 * override hides it.
 */
#include "engine/platform/LaunchIntent.h"

#include "engine/runtime/ShutdownEvent.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace Corvel {
namespace {

struct LaunchState {
    std::optional<LaunchIntent::Intent> Arguments;
    std::optional<LaunchIntent::Intent> Overridden;
    bool IsOverridden = false;
};

// The command line is the process's, so it outlives a restart of the game inside it.
LaunchState& State() {
    static LaunchState state;
    return state;
}

void AddExtra(LaunchIntent::Intent& intent, std::string_view pair) {
    const std::size_t equals = pair.find('=');
    // The first equals sign splits the pair: "scenario=a=b" gives "a=b" and "scenario=" an empty
    // value, while "=2" and "scenario" are refused. A repeated key keeps its last value.
    if (equals == 0 || equals == std::string_view::npos) {
        throw std::invalid_argument("'" + std::string(pair) + "' is not an extra such as scenario=2");
    }
    intent.Extras.insert_or_assign(std::string(pair.substr(0, equals)), std::string(pair.substr(equals + 1)));
}

std::optional<LaunchIntent::Intent> FromEnvironment() {
    const char* action = std::getenv("CORVEL_INTENT_ACTION");
    if (action == nullptr || *action == '\0') {
        return std::nullopt;
    }
    LaunchIntent::Intent intent{.Action = action};
    const char* extras = std::getenv("CORVEL_INTENT_EXTRAS");
    for (std::string_view rest = extras != nullptr ? extras : ""; !rest.empty();) {
        const std::size_t comma = rest.find(',');
        // Without a comma the whole rest is taken. Empty pieces are skipped, so "a=1,,b=2" gives
        // two extras.
        const std::string_view pair = rest.substr(0, comma);
        if (!pair.empty()) {
            AddExtra(intent, pair);
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return intent;
}

} // namespace

void LaunchIntent::SetArguments(std::span<const std::string> arguments) {
    Intent intent;
    // Options come as a name and its value, hence the step of two. The state is set only after the
    // loop, so a bad option throws and leaves the earlier intent standing.
    for (std::size_t index = 0; index < arguments.size(); index += 2) {
        const std::string& name = arguments[index];
        if (name != "--intent-action" && name != "--intent-extra") {
            throw std::invalid_argument("unknown option '" + name + "'");
        }
        if (index + 1 == arguments.size()) {
            throw std::invalid_argument("'" + name + "' has no value");
        }
        // Both branches must have the same type, and AddExtra returns void, so the assignment is
        // cast to it.
        name == "--intent-action" ? void(intent.Action = arguments[index + 1]) : AddExtra(intent, arguments[index + 1]);
    }
    // Extras without an action are dropped, and Current then turns to the environment.
    State().Arguments = intent.Action.empty() ? std::nullopt : std::optional(std::move(intent));
}

void LaunchIntent::Override(std::optional<Intent> intent) {
    State().IsOverridden = intent.has_value();
    State().Overridden = std::move(intent);
}

std::optional<LaunchIntent::Intent> LaunchIntent::Current() {
    const LaunchState& state = State();
    if (state.IsOverridden) {
        return state.Overridden;
    }
    return state.Arguments ? state.Arguments : FromEnvironment();
}

void LaunchIntent::Arrive(Intent intent) {
    State().Arguments = std::move(intent);
    Arrived().Raise();
}

Event<>& LaunchIntent::Arrived() {
    return Engine::EventUntilShutdown<LaunchIntent>();
}

int LaunchIntent::IntExtra(const Intent& intent, std::string_view name, int defaultValue) {
    const auto found = intent.Extras.find(name);
    if (found == intent.Extras.end()) {
        return defaultValue;
    }
    int value = 0;
    const std::string& text = found->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that does not fit, so the end is checked too: "12"
    // gives 12, while "12x", "+2", an empty text and a number too large for int give the default.
    return error == std::errc() && end == text.data() + text.size() ? value : defaultValue;
}

} // namespace Corvel
