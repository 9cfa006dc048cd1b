#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Corvel {

enum class LogType { Info, Warning, Error, Exception };

/// The process's log, written to standard error. Any thread may write to it.
namespace Log {

void Write(LogType type, std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
/// Logs what was thrown, unless it is a cancellation.
void Exception(std::exception_ptr thrown = std::current_exception());
/// The message of what was thrown.
std::string Describe(std::exception_ptr thrown = std::current_exception());

/// Runs a callback and logs whatever it throws.
template <class Callback>
void Guard(Callback&& callback) noexcept {
    try {
        callback();
    } catch (...) {
        Exception();
    }
}

/// Errors and exceptions logged so far.
int ErrorCount();
/// Entries below this type are not printed; listeners still get them.
void SetPrintedFrom(LogType least);

/// Hears every entry while it exists, on the thread that wrote it.
class Listener {
public:
    using Callback = std::function<void(LogType, std::string_view)>;

    explicit Listener(Callback callback);
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    ~Listener();

private:
    Callback _callback;
};

} // namespace Log

} // namespace Corvel
