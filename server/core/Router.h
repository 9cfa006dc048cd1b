#pragma once

#include "server/core/Call.h"
#include "server/core/Status.h"
#include "wire/Rpc.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Corvel::Server {

/// What the caller of a method must show.
enum class Access { Anyone, ServerKey, Session };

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
};

/// Checks the caller of each call and runs its handler in one transaction.
class Router {
public:
    explicit Router(const Resources& resources);

    template <class Request, class Response>
    void Add(RpcMethod<Request, Response> method, Response (*handler)(Call&, const Request&),
             Access access = Access::Session) {
        _routes[method.Path] = {access,
                                [handler](Call& call, const std::string& body) {
                                    Request request;
                                    RequireParsed(request.ParseFromString(body));
                                    return handler(call, request).SerializeAsString();
                                },
                                std::make_unique<std::atomic<bool>>(false)};
    }

    /// Safe on any thread. The call's writes are on disk when it returns.
    RawReply Dispatch(const RawRequest& request) const;

private:
    struct Route {
        Access Required;
        std::function<std::string(Call&, const std::string&)> Handler;
        /// Set once a call of it had to start again because what it read had changed before it wrote: from then on it
        /// waits for its turn to write before it reads.
        std::unique_ptr<std::atomic<bool>> StartsWriting;
    };

    static void RequireParsed(bool parsed);

    std::string Run(const Route& route, const RawRequest& request) const;
    std::string RunOnce(const Route& route, const RawRequest& request, Intent intent) const;
    void Authorise(Call& call, Access access, std::string_view authorization) const;
    void Report(const CallRecord& record) const;

    Resources _resources;
    std::string _keyCredentials;
    std::unordered_map<std::string_view, Route> _routes;
};

} // namespace Corvel::Server
