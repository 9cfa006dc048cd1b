/*
 * Sends HTTP requests to a loopback server and awaits their answers on the engine's test fixture.
 * Failures of the transfer or the server come back as answers with a result and an error text,
 * whereas cancelling surfaces as an exception.
 */
#include "engine/async/Threads.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/Engine.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"

namespace Corvel {
namespace {

class HttpTest : public EngineTest {
protected:
    LoopbackServer _server;
};

TEST_F(HttpTest, PostsABodyAndReadsTheAnswerAfterARedirect) {
    // Status 307 keeps the method and the body across the redirect, which the echo makes visible.
    _server.Serve("/old", {.Status = 307, .Headers = {{"Location", "/echo"}, {"X-Stale", "1"}}});
    _server.ServeWith("/echo", [](const HttpRequest& request) {
        return LoopbackAnswer{.Body = request.Method + request.Body, .Headers = {{"X-Fresh", "2"}}};
    });
    // The length is given because the text holds a null byte, at which a plain literal would end.
    const std::string body("a\0b", 3);
    const auto response = Await(Http::SendAsync({_server.Url("/old"), "POST", {{"Content-Type", "text/plain"}}, body}));
    EXPECT_TRUE(response.IsSuccess()) << response.Error;
    EXPECT_EQ(response.Body, "POST" + body);
    EXPECT_EQ(response.Header("x-fresh"), "2");
    // Headers of the redirect itself must not mix with those of the final answer.
    EXPECT_FALSE(response.Header("X-Stale"));
}

TEST_F(HttpTest, ReportsEachKindOfFailureAsAnAnswer) {
    _server.Serve("/slow", {.DelaySeconds = 30.f});
    EXPECT_EQ(Await(Http::GetAsync(_server.Url("/slow"), 0.05f)).Result, HttpResult::TimedOut);
    EXPECT_EQ(Await(Http::GetAsync(_server.Url("/none"), 5.f)).Error, "HTTP 404 Not Found");
    EXPECT_EQ(Await(Http::GetAsync("file:///etc/passwd", 5.f)).Result, HttpResult::ConnectionError);

    const std::size_t received = _server.Requests().size();
    // The line break in the value would add a header of its own, so the request has to fail before
    // it reaches the server; the count below shows that.
    EXPECT_FALSE(Await(Http::SendAsync({_server.Url("/x"), "GET", {{"A", "1\r\nB: 2"}}})).IsSuccess());
    Reachability::SetOnline(false);
    EXPECT_EQ(Await(Http::GetAsync(_server.Url("/x"), 5.f)).Result, HttpResult::ConnectionError);
    EXPECT_LE(_server.Requests().size(), received + 1) << "only the slow request may still arrive";
}

TEST_F(HttpTest, CancellingAndShuttingDownAbandonTheTransfer) {
    _server.Serve("/slow", {.DelaySeconds = 30.f});
    const CancellationSource source;
    const auto cancelled = Http::GetAsync(_server.Url("/slow"), 0.f, source.Token());
    source.Cancel();
    EXPECT_THROW(Await(cancelled), OperationCancelled);

    // Nobody awaits this request, so shutting down has to end it; a wait of zero seconds then
    // finds nothing pending.
    Http::GetAsync(_server.Url("/slow"), 0.f).Forget();
    Engine::Shutdown();
    EXPECT_TRUE(PendingIo::WaitForAll(0.));
}

} // namespace
} // namespace Corvel
