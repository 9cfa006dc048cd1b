#include "engine/async/Threads.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "support/EngineTest.h"

#include <memory>
#include <thread>

namespace Corvel {
namespace {

using PauseForQuitTest = EngineTest;

/// An exchange on a thread of its own, as the network's are: it posts its answer, then ends.
std::jthread Exchange(Action answer) {
    return std::jthread([answer = std::move(answer), io = std::make_unique<PendingIo>()]() mutable {
        MainThread::Post(std::move(answer));
        io.reset();
    });
}

TEST_F(PauseForQuitTest, TakesInTheAnswerToWhatAnAnswerSentEvenIfItCameBackAtOnce) {
    std::jthread first;
    std::jthread second;
    bool isSecondAnswered = false;
    Application::Leaving().Subscribe([&] {
        first = Exchange([&] {
            // The first answer sends again, and the server answers before this one has been taken in whole.
            second = Exchange([&] { isSecondAnswered = true; });
            second.join();
        });
    });
    Engine::PauseForQuit();
    EXPECT_TRUE(isSecondAnswered) << "the quit ended with an answer still posted";
    EXPECT_TRUE(PendingIo::WaitForAll(0.));
}

} // namespace
} // namespace Corvel
