/*
 * Runs a real HTTP server on the loopback for tests of network code. A thread of its own listens
 * and passes each request to State::Answer, which records it and looks up the handler for its
 * path. The tests add handlers and read the recorded requests from their own thread, so Mutex
 * guards both. Destruction cuts short the answers that are still being delayed.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace Corvel {

struct LoopbackServer::State {
    void Answer(const httplib::Request& received, httplib::Response& response) {
        HttpRequest request{.Url = received.target, .Method = received.method, .Body = received.body};
        for (const auto& [name, value] : received.headers) {
            request.Headers.push_back({name, value});
        }
        // The lock is held while a handler runs. Handlers therefore run one at a time, and must
        // not call Serve, ServeWith or Requests on this server, which take the same lock.
        std::unique_lock lock(Mutex);
        Requests.push_back(request);
        // Looked up by path without the query, while the recorded Url is the full target. An
        // unknown path answers 404 and is recorded all the same.
        const auto handler = Handlers.find(received.path);
        const LoopbackAnswer answer = handler == Handlers.end() ? LoopbackAnswer{404} : handler->second(request);
        // Waiting lets go of the lock, so a slow answer does not hold up other requests.
        Ending.wait_for(lock, std::chrono::duration<float>(answer.DelaySeconds), [this] { return IsEnding; });
        response.status = answer.Status;
        response.body = answer.Body;
        for (const auto& [name, value] : answer.Headers) {
            response.set_header(name, value);
        }
    }

    httplib::Server Server;
    // The system picks a free port. Server has to be declared before it, as binding uses it.
    int Port = Server.bind_to_any_port("127.0.0.1");
    std::mutex Mutex;
    std::condition_variable Ending;
    bool IsEnding = false;
    std::map<std::string, Handler> Handlers;
    std::vector<HttpRequest> Requests;
    std::jthread Thread;
};

LoopbackServer::LoopbackServer() : _state(std::make_unique<State>()) {
    httplib::Server& server = _state->Server;
    const httplib::Server::Handler answer = std::bind_front(&State::Answer, _state.get());
    // Every path is accepted here, so handlers can be added while the server runs.
    server.Get(".*", answer).Post(".*", answer).Put(".*", answer).Delete(".*", answer);
    _state->Thread = std::jthread([&server] { server.listen_after_bind(); });
    // A server that has not begun to listen cannot be stopped.
    while (!server.is_running()) {
        std::this_thread::yield();
    }
}

LoopbackServer::~LoopbackServer() {
    {
        const std::scoped_lock lock(_state->Mutex);
        // Set under the lock, so that no waiting answer can check the flag and then miss the
        // wake-up.
        _state->IsEnding = true;
    }
    _state->Ending.notify_all();
    _state->Server.stop();
    // The thread uses the server inside _state, so it has to end before _state is destroyed.
    _state->Thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_state->Port) + path;
}

void LoopbackServer::Serve(const std::string& path, LoopbackAnswer answer) {
    ServeWith(path, [answer = std::move(answer)](const HttpRequest&) { return answer; });
}

void LoopbackServer::ServeWith(const std::string& path, Handler handler) {
    const std::scoped_lock lock(_state->Mutex);
    _state->Handlers[path] = std::move(handler);
}

std::vector<HttpRequest> LoopbackServer::Requests() const {
    const std::scoped_lock lock(_state->Mutex);
    // A copy, because the server may add to the list as soon as the lock is gone.
    return _state->Requests;
}

} // namespace Corvel
