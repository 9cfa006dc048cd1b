#include "engine/net/ServerProbe.h"

#include "engine/async/Threads.h"
#include "engine/net/FramedSocket.h"

#include <memory>
#include <thread>
#include <utility>

namespace Corvel {

Task<bool> ServerProbe::AnswersAsync(std::string address, std::chrono::milliseconds timeout) {
    const auto completion = std::make_shared<CompletionSource<bool>>();
    // The coroutine owns the thread, which therefore ends with the engine; the socket closes once it has connected.
    const std::jthread thread([address = std::move(address), timeout, waiter = std::weak_ptr(completion),
                               io = std::make_unique<PendingIo>()]() mutable {
        const bool answers = FramedSocket().Connect(address, timeout) == FramedSocket::ConnectResult::Connected;
        MainThread::Post([waiter, answers] {
            if (const auto alive = waiter.lock()) {
                alive->TrySetResult(answers);
            }
        });
        io.reset();
    });
    co_return co_await completion->GetTask();
}

} // namespace Corvel
