#pragma once

#include "server/core/Status.h"
#include "wire/Rpc.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace grpc {
class Channel;
}

namespace Corvel::Server {

/// A blocking gRPC stub on a connection of its own, with none of the game's client around it.
class BareClient {
public:
    struct Reply {
        StatusCode Code;
        /// The response message, or the error's text.
        std::string Body;
        /// The trailers with which the server itself says why it refused, and when to try again.
        std::string Reason = {};
        std::string RetryAfter = {};
    };

    /// Starts out showing the server key. It trusts the certificate given, as PEM text, or any at all.
    BareClient(std::string_view url, std::string_view serverKey, const std::string& certificate = {});

    /// Signs in, and shows the session from then on.
    void SignIn(const std::string& deviceId);

    Reply Send(std::string_view path, const std::string& body) const;

    /// When each of `count` calls that go out at once on this connection was answered, and how, in the order answered.
    struct Answer {
        std::chrono::steady_clock::time_point At;
        StatusCode Code;
        std::string Reason;
    };
    std::vector<Answer> Burst(std::string_view path, const std::string& body, int count) const;

    template <class Request, class Response>
    StatusCode Try(RpcMethod<Request, Response> method, const std::type_identity_t<Request>& request = {}) const {
        return Send(method.Path, request.SerializeAsString()).Code;
    }

    /// Throws unless the call succeeds.
    template <class Request, class Response>
    Response Call(RpcMethod<Request, Response> method, const std::type_identity_t<Request>& request = {}) const {
        const auto reply = Send(method.Path, request.SerializeAsString());
        Response response;
        if (reply.Code != StatusCode::Ok || !response.ParseFromString(reply.Body)) {
            throw Refusal(reply.Code, fmt::format("{}: {}", method.Path, reply.Body));
        }
        return response;
    }

    std::string Authorization;
    std::string UserId;
    std::string Token;
    std::string RefreshToken;

private:
    std::shared_ptr<grpc::Channel> _channel;
};

/// A sign-in to an address by its password, with the token that the device's last sign-in there gave it, if any.
BareClient::Reply SignInByPassword(const BareClient& client, const std::string& address, const std::string& password,
                                   const std::string& deviceToken = {});

} // namespace Corvel::Server
