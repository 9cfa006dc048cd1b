/*
 * Looks up each request's method by its path, checks the caller, runs the handler in a transaction
 * and turns whatever is thrown into a status and a text. Dispatch wraps Run, which picks a reading
 * or a writing transaction, and RunOnce carries out one such attempt. The route table has no lock,
 * so every method must be added before calls arrive on several threads.
 */
#include "server/core/Router.h"

#include "server/core/Attempts.h"
#include "server/core/Crypto.h"
#include "server/core/SessionTokens.h"

namespace Corvel::Server {
namespace {

constexpr std::string_view BearerPrefix = "Bearer ";

std::string RequireSession(Call& call, std::string_view authorization) {
    if (authorization.starts_with(BearerPrefix)) {
        if (auto userId = UserOfToken(call, TokenUse::Session, authorization.substr(BearerPrefix.size()))) {
            return *userId;
        }
    }
    // A missing header, another scheme and a refused token all end here, so the caller cannot tell
    // which it was.
    throw Refusal(StatusCode::Unauthenticated, "The session is missing, expired or invalid.");
}

} // namespace

// The server key is the user name of HTTP Basic credentials with an empty password, encoded once
// here so that Authorise can compare whole headers.
Router::Router(const Resources& resources)
    : _resources(resources), _keyCredentials("Basic " + Crypto::EncodeBase64(resources.Config.ServerKey + ':')) {}

RawReply Router::Dispatch(const RawRequest& request) const {
    const auto route = _routes.find(request.Path);
    if (route == _routes.end()) {
        Report({"(unknown method)", StatusCode::Unimplemented, {}});
        return {StatusCode::Unimplemented, "This server does not have that method."};
    }
    // Declared outside the try because RunOnce fills in the caller before the handler runs, and
    // the refusal branch still needs it.
    RawReply reply;
    try {
        reply.Body = Run(route->second, request, reply);
        Report({route->first, StatusCode::Ok, {}});
        return reply;
    } catch (const Refusal& refusal) {
        Report({route->first, refusal.Code(), refusal.what()});
        // A caller whose session was good is still the player, though the call was refused.
        return {refusal.Code(), refusal.what(), refusal.Reason(), std::move(reply.UserId), reply.Level};
    } catch (const Outage& outage) {
        Report({route->first, StatusCode::Unavailable, outage.what()});
        return {StatusCode::Unavailable, "The server cannot reach its data for now. Try again in a moment.",
                RefusalReason::Busy};
    } catch (const DamagedData& damage) {
        Report({route->first, StatusCode::DataLoss, damage.what()});
        return {StatusCode::DataLoss, "The server's data is damaged; its operator must restore or recover it."};
    } catch (const std::exception& error) {
        // The exception's own text goes only to the report; the caller gets a fixed sentence.
        Report({route->first, StatusCode::Internal, error.what()});
        return {StatusCode::Internal, "The server failed; its log says why."};
    }
}

Lane Router::LaneOf(std::string_view path) const {
    const auto route = _routes.find(path);
    return route == _routes.end() ? Lane::Quick : route->second.InLane;
}

void Router::RequireParsed(bool parsed) {
    if (!parsed) {
        throw Refusal(StatusCode::Internal, "The request is malformed.");
    }
}

/// Most calls only read, and run beside each other and beside the one writer.
std::string Router::Run(const Route& route, const RawRequest& request, RawReply& reply) const {
    if (!route.Writes->StartAsWriter()) {
        try {
            auto response = RunOnce(route, request, Intent::Read, reply);
            // Reached only after the commit; a refused call leaves the hint as it was.
            route.Writes->Read();
            return response;
        } catch (const Database::Stale&) {
            // The first time sets a run of 4, so four calls begin as writers and the fifth reads
            // first; if that one is stale too, the run becomes 8.
            route.Writes->StartedAgain();
        }
    }
    // This is a fresh Call, so after a stale read the caller is checked again and the handler may
    // run twice for one request.
    return RunOnce(route, request, Intent::Write, reply);
}

std::string Router::RunOnce(const Route& route, const RawRequest& request, Intent intent, RawReply& reply) const {
    Call call(_resources, intent);
    call.Peer = request.Peer;
    Authorise(call, route.Required, request.Authorization);
    if (!call.UserId.empty()) {
        reply.UserId = call.UserId;
        call.Level = _resources.Standings.Verified(call.UserId, Attempts::NetworkOfPeer(request.Peer),
                                                   [&call] { return Standing::LevelOfUser(call, call.UserId); });
        reply.Level = call.Level;
    }
    auto response = route.Handler(call, request.Body);
    // A handler that throws skips this commit.
    call.Commit();
    return response;
}

void Router::Authorise(Call& call, Access access, std::string_view authorization) const {
    if (access == Access::Session) {
        call.UserId = RequireSession(call, authorization);
    } else if (access == Access::ServerKey && !Crypto::SecretsEqual(authorization, _keyCredentials)) {
        throw Refusal(StatusCode::Unauthenticated, "The server key is missing or wrong.");
    }
}

void Router::Report(const CallRecord& record) const {
    if (_resources.Host.OnCall) {
        _resources.Host.OnCall(record);
    }
}

} // namespace Corvel::Server
