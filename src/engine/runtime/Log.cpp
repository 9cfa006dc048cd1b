/*
 * Passes each entry to standard error and to the listeners under one lock, so that entries of
 * different threads do not mix. The functions for the single types all end in Write. Exception
 * drops cancellations first, and after logging it ends the game if the cause was a damaged
 * installation.
 */
#include "engine/runtime/Log.h"

#include "engine/async/Cancellation.h"
#include "engine/platform/DamagedInstall.h"
#include "engine/runtime/Application.h"

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace Corvel::Log {
namespace {

// Indexed by the value of LogType, so the order must match the enum.
constexpr std::array Labels{"info", "warning", "error", "exception"};

// Recursive, as listeners run with it held and may log, or make or destroy a listener, themselves.
std::recursive_mutex mutex;
// Points into the Listener objects, whose address must therefore not change while they are
// registered.
std::vector<const Listener::Callback*> listeners;
std::atomic<int> errorCount = 0;
std::atomic<LogType> printedFrom = LogType::Info;

} // namespace

void Write(LogType type, std::string_view message) {
    const std::scoped_lock lock(mutex);
    // Relies on the order of the enum. Entries count even when they are too low to be printed.
    if (type >= LogType::Error) {
        ++errorCount;
    }
    if (type >= printedFrom) {
        std::fputs(fmt::format("[{}] {}\n", Labels[static_cast<size_t>(type)], message).c_str(), stderr);
    }
    for (size_t i = 0; i < listeners.size(); ++i) {
        (*listeners[i])(type, message);
    }
}

void Info(std::string_view message) {
    Write(LogType::Info, message);
}
void Warning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Error(std::string_view message) {
    Write(LogType::Error, message);
}

void Exception(std::exception_ptr thrown) {
    if (thrown && !IsCancellation(thrown)) {
        Write(LogType::Exception, Describe(thrown));
        // Nobody took care of a file of the installation that is gone or damaged: what needed it cannot work, and
        // the player is better told to reinstall than left before a screen that never loads.
        try {
            // Rethrowing is how the type behind the pointer is found. Other types need nothing
            // more, as they are logged already.
            std::rethrow_exception(thrown);
        } catch (const DamagedInstall& damage) {
            Application::EndForDamagedInstall(damage.File(), damage.Package());
        } catch (...) {
        }
    }
}

std::string Describe(std::exception_ptr thrown) {
    try {
        if (thrown) {
            std::rethrow_exception(thrown);
        }
        return {};
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "Unknown exception";
    }
}

int ErrorCount() {
    return errorCount;
}
void SetPrintedFrom(LogType least) {
    printedFrom = least;
}

Listener::Listener(Callback callback) : _callback(std::move(callback)) {
    const std::scoped_lock lock(mutex);
    listeners.push_back(&_callback);
}

Listener::~Listener() {
    // Waits for an entry that another thread is delivering, so the callback is not destroyed in
    // the middle of a call.
    const std::scoped_lock lock(mutex);
    std::erase(listeners, &_callback);
}

} // namespace Corvel::Log
