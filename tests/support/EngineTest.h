#pragma once

#include "engine/async/Task.h"
#include "engine/runtime/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace Corvel {

/// A fresh engine on a virtual clock, with a fixed seed and a data folder of its own. An error that the test logs and
/// does not take with TakeError fails it.
class EngineTest : public testing::Test {
protected:
    static constexpr float FrameSeconds = 1.f / 60.f;

    EngineTest();
    ~EngineTest() override;

    /// Each frame first waits for I/O that is in flight.
    static void RunFrames(int count = 1);
    static void RunSeconds(float seconds);
    /// False if the condition still fails after that much game time.
    static bool RunUntil(const std::function<bool()>& condition, float limitSeconds = 60.f);

    /// Runs frames until the task completes, and answers or throws as it does.
    template <class T>
    static T Await(const Task<T>& task, float limitSeconds = 60.f) {
        RunUntil([&] { return task.IsCompleted(); }, limitSeconds);
        return task.Result();
    }

    /// Accepts the logged errors that contain the text, and answers whether there were any.
    bool TakeError(std::string_view text);
    /// Whether any entry so far, of any type, contains the text.
    bool WasLogged(std::string_view text);
    /// How many entries so far contain the text.
    int CountLogged(std::string_view text);

    /// What XDG_DATA_HOME points to.
    const std::filesystem::path& TempFolder() const { return _tempFolder; }

private:
    void Record(LogType type, std::string_view message);

    std::filesystem::path _tempFolder;
    std::mutex _mutex;
    std::vector<std::string> _entries;
    std::vector<std::string> _errors;
    Log::Listener _listener;
};

} // namespace Corvel
