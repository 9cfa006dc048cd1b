#pragma once

#include "server/core/Call.h"
#include "server/core/Standing.h"
#include "server/core/Status.h"
#include "wire/Rpc.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Corvel::Server {

/// What the caller of a method must show.
enum class Access { Anyone, ServerKey, Session };

/// Which workers answer a method's calls. A call that may hash a password or wait for the mail relay holds its worker
/// for a long while, so those calls have workers of their own, and however many of them wait, the calls that do
/// neither never wait behind them.
enum class Lane { Quick, Slow };

struct RawRequest {
    std::string_view Path;
    std::string_view Authorization;
    std::string_view Peer;
    std::string Body;
};

struct RawReply {
    StatusCode Code = StatusCode::Ok;
    /// The response message, or the error's text.
    std::string Body;
    RefusalReason Reason = RefusalReason::None;
    /// The account whose session the server checked on this call, and its standing; empty for a call that showed
    /// none, whatever its header said.
    std::string UserId;
    Standing::Level Level = Standing::Level::None;
};

/// Whether the calls of one method should wait for their turn to write before they read. A call that reads first and
/// then finds that it must start again as a writer (see `Database::Stale`) has read for nothing; one that waits for
/// the writer and then only reads has held the others up. After each start again, the next calls begin as writers, a
/// longer run of them the more often it happens in a row; one that reads to the end without having to start again
/// sends the method back to reading first. Safe on any thread: a race between calls only moves a guess.
class WriteHint {
public:
    static constexpr int FirstRun = 4;
    static constexpr int LongestRun = 1024;

    /// Whether the next call begins as a writer.
    bool StartAsWriter() {
        if (_writersLeft.load(std::memory_order_relaxed) <= 0) {
            return false;
        }
        _writersLeft.fetch_sub(1, std::memory_order_relaxed);
        return true;
    }

    /// A call that began as a reader had to start again as a writer.
    void StartedAgain() {
        const int run = std::clamp(_run.load(std::memory_order_relaxed) * 2, FirstRun, LongestRun);
        _run.store(run, std::memory_order_relaxed);
        _writersLeft.store(run, std::memory_order_relaxed);
    }

    /// A call that began as a reader ended as one, or wrote without having to start again.
    void Read() { _run.store(0, std::memory_order_relaxed); }

private:
    std::atomic<int> _writersLeft = 0;
    std::atomic<int> _run = 0;
};

/// Checks the caller of each call and runs its handler in one transaction.
class Router {
public:
    explicit Router(const Resources& resources);

    template <class Request, class Response>
    void Add(RpcMethod<Request, Response> method, Response (*handler)(Call&, const Request&),
             Access access = Access::Session, Lane lane = Lane::Quick) {
        _routes[method.Path] = {access, lane,
                                [handler](Call& call, const std::string& body) {
                                    Request request;
                                    RequireParsed(request.ParseFromString(body));
                                    return handler(call, request).SerializeAsString();
                                },
                                std::make_unique<WriteHint>()};
    }

    /// Safe on any thread. The call's writes are on disk when it returns.
    RawReply Dispatch(const RawRequest& request) const;
    /// The lane of the method at `path`; a method that the server does not have is answered quickly.
    Lane LaneOf(std::string_view path) const;

    /// What the server has seen of who asks, which the router tells of each session that it checks.
    Standing& Standings() const { return _resources.Standings; }

private:
    struct Route {
        Access Required;
        Lane InLane;
        std::function<std::string(Call&, const std::string&)> Handler;
        std::unique_ptr<WriteHint> Writes;
    };

    static void RequireParsed(bool parsed);

    /// The response, and in the reply the caller that the server checked.
    std::string Run(const Route& route, const RawRequest& request, RawReply& reply) const;
    std::string RunOnce(const Route& route, const RawRequest& request, Intent intent, RawReply& reply) const;
    void Authorise(Call& call, Access access, std::string_view authorization) const;
    void Report(const CallRecord& record) const;

    Resources _resources;
    std::string _keyCredentials;
    std::unordered_map<std::string_view, Route> _routes;
};

} // namespace Corvel::Server
