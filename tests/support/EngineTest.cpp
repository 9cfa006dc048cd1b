/*
 * Sets up and tears down the engine around each test and moves game time forward by whole frames.
 * Every message logged reaches Record through the listener, which keeps all entries and, in a
 * second list, the errors. What is left in that second list at the end fails the test.
 */
#include "support/EngineTest.h"

#include "engine/async/Threads.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <cstdlib>

namespace Corvel {
namespace {

// Monday 2027-01-04, 10:00 UTC.
constexpr int64_t StartTicks = Clock::UnixEpochTicks + 1'799'056'800 * Clock::TicksPerSecond;
constexpr double LongestIoSeconds = 10.0;

std::filesystem::path MakeTempFolder() {
    // mkdtemp writes the final name over the X's, so it needs a string that it can change.
    std::string pattern = std::filesystem::temp_directory_path() / "corvel-test-XXXXXX";
    return mkdtemp(pattern.data());
}

auto Containing(std::string_view text) {
    return [text](const std::string& entry) { return entry.find(text) != std::string::npos; };
}

} // namespace

// The listener is declared last in the class, so the mutex and the lists that Record uses exist
// before the first message can arrive.
EngineTest::EngineTest()
    : _tempFolder(MakeTempFolder()),
      _listener([this](LogType type, std::string_view message) { Record(type, message); }) {
    setenv("XDG_DATA_HOME", _tempFolder.c_str(), /*replace=*/1);
    Log::SetPrintedFrom(LogType::Warning);
    Clock::MakeVirtual(StartTicks);
    Random::Seed(1);
}

EngineTest::~EngineTest() {
    // Shutting down comes first, so that errors logged on the way out are still counted below.
    Engine::Shutdown();
    Clock::MakeReal();
    for (const std::string& error : _errors) {
        ADD_FAILURE() << "Logged error: " << error;
    }
    std::error_code ignored;
    // With an error code, a folder that cannot be removed does not throw out of the destructor.
    std::filesystem::remove_all(_tempFolder, ignored);
}

void EngineTest::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        // I/O takes real time while the clock is virtual. Without the wait, the frame in which a
        // result arrives would depend on the disk.
        PendingIo::WaitForAll(LongestIoSeconds);
        Engine::RunFrame(FrameSeconds);
    }
}

void EngineTest::RunSeconds(float seconds) {
    // Rounded, because a quotient just below a whole number would otherwise lose a frame.
    RunFrames(Math::RoundToInt(seconds / FrameSeconds));
}

bool EngineTest::RunUntil(const std::function<bool()>& condition, float limitSeconds) {
    // The condition is tested before the first frame and again after the last. A limit of zero
    // tests it once and runs nothing.
    for (int left = Math::RoundToInt(limitSeconds / FrameSeconds); !condition(); --left) {
        if (left <= 0) {
            return false;
        }
        RunFrames();
    }
    return true;
}

bool EngineTest::TakeError(std::string_view text) {
    const std::scoped_lock lock(_mutex);
    // Only the list of errors shrinks, so WasLogged and CountLogged still find a message that was
    // taken.
    return std::erase_if(_errors, Containing(text)) > 0;
}

bool EngineTest::WasLogged(std::string_view text) {
    const std::scoped_lock lock(_mutex);
    return std::ranges::any_of(_entries, Containing(text));
}

int EngineTest::CountLogged(std::string_view text) {
    const std::scoped_lock lock(_mutex);
    return static_cast<int>(std::ranges::count_if(_entries, Containing(text)));
}

void EngineTest::Record(LogType type, std::string_view message) {
    const std::scoped_lock lock(_mutex);
    _entries.emplace_back(message);
    // Relies on the order of LogType, where Error and whatever ranks above it count as errors.
    if (type >= LogType::Error) {
        _errors.emplace_back(message);
    }
}

} // namespace Corvel
