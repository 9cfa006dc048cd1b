#pragma once

#include <fmt/format.h>

#include <functional>
#include <stdexcept>
#include <string_view>

namespace Corvel::Lockstep {

/// A broken precondition, or bytes that make no sense. The runner ends its session on one.
class SimulationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const char* message);

inline void Require(bool condition, const char* message) {
    if (!condition) [[unlikely]] {
        Fail(message);
    }
}

/// The log of the kit and of the games on it. It writes to standard error until its host sets a sink.
namespace SimulationLog {

enum class Severity { Info, Warning, Error };
using Sink = std::function<void(Severity, std::string_view)>;

/// Answers the previous sink. An empty sink means standard error.
Sink SetSink(Sink sink);
void Write(Severity severity, std::string_view message);

/// What a reader of the log needs to follow a match's course, such as when and why its clock started.
template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(Severity::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(Severity::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(Severity::Error, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace SimulationLog
} // namespace Corvel::Lockstep

/// Lets fmt print any type that has a LoggedAs function beside it.
template <class T>
    requires requires(const T& value) { LoggedAs(value); }
struct fmt::formatter<T> : fmt::formatter<std::string_view> {
    auto format(const T& value, fmt::format_context& context) const {
        return fmt::format_to(context.out(), "{}", LoggedAs(value));
    }
};
