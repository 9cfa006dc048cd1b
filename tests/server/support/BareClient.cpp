#include "server/support/BareClient.h"

#include "backend/client/transport/GrpcChannelFactory.h"
#include "server/core/Crypto.h"
#include "wire/account.pb.h"
#include "wire/session.pb.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/impl/codegen/client_unary_call.h>
#include <grpcpp/impl/rpc_method.h>
#include <grpcpp/security/tls_certificate_verifier.h>
#include <grpcpp/security/tls_credentials_options.h>
#include <grpcpp/support/byte_buffer.h>

#include <chrono>
#include <list>

namespace Corvel::Server {
namespace {

constexpr auto Deadline = std::chrono::seconds(30);

/// Takes the test's own server for what it is.
class AnyServer final : public grpc::experimental::ExternalCertificateVerifier {
    bool Verify(grpc::experimental::TlsCustomVerificationCheckRequest*, std::function<void(grpc::Status)>,
                grpc::Status* status) override {
        *status = grpc::Status::OK;
        return true;
    }
    void Cancel(grpc::experimental::TlsCustomVerificationCheckRequest*) override {}
};

std::shared_ptr<grpc::ChannelCredentials> CredentialsFor(const std::string& certificate) {
    if (!certificate.empty()) {
        return grpc::SslCredentials({certificate});
    }
    grpc::experimental::TlsChannelCredentialsOptions options;
    options.set_verify_server_certs(false);
    options.set_check_call_host(false);
    options.set_certificate_verifier(grpc::experimental::ExternalCertificateVerifier::Create<AnyServer>());
    return grpc::experimental::TlsCredentials(options);
}

} // namespace

BareClient::BareClient(std::string_view url, std::string_view serverKey, const std::string& certificate)
    : Authorization("Basic " + Crypto::EncodeBase64(std::string(serverKey) + ':')) {
    Backend::GrpcChannelFactory::PrepareProcess();
    grpc::ChannelArguments arguments;
    arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    arguments.SetInt(GRPC_ARG_ENABLE_HTTP_PROXY, 0);
    _channel =
        grpc::CreateCustomChannel(std::string(url.substr(url.rfind('/') + 1)), CredentialsFor(certificate), arguments);
}

void BareClient::SignIn(const std::string& deviceId) {
    Wire::AuthenticateDeviceRequest request;
    request.mutable_account()->set_id(deviceId);
    const auto session = Call(Rpc::AuthenticateDevice, request);
    UserId = session.user_id();
    Token = session.token();
    RefreshToken = session.refresh_token();
    Authorization = "Bearer " + Token;
}

BareClient::Reply BareClient::Send(std::string_view path, const std::string& body) const {
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + Deadline);
    if (!Authorization.empty()) {
        context.AddMetadata("authorization", Authorization);
    }
    const std::string name(path);
    const grpc::internal::RpcMethod method(name.c_str(), grpc::internal::RpcMethod::NORMAL_RPC);
    grpc::Slice bytes(body);
    const grpc::ByteBuffer request(&bytes, 1);
    grpc::ByteBuffer response;
    // What a generated stub's blocking method consists of.
    const auto status = grpc::internal::BlockingUnaryCall(_channel.get(), method, &context, request, &response);
    if (!status.ok()) {
        const auto trailer = [&](const char* name) {
            const auto found = context.GetServerTrailingMetadata().find(name);
            return found == context.GetServerTrailingMetadata().end()
                       ? std::string()
                       : std::string(found->second.data(), found->second.size());
        };
        return {static_cast<StatusCode>(status.error_code()), status.error_message(), trailer("reason"),
                trailer("retry-after")};
    }
    if (!response.DumpToSingleSlice(&bytes).ok()) {
        return {StatusCode::Internal, "The response cannot be read."};
    }
    return {StatusCode::Ok, std::string(bytes.begin(), bytes.end())};
}

std::vector<BareClient::Answer> BareClient::Burst(std::string_view path, const std::string& body, int count) const {
    struct Pending {
        grpc::ClientContext Context;
        grpc::ByteBuffer Response;
        grpc::Status Status;
        std::unique_ptr<grpc::GenericClientAsyncResponseReader> Call;
    };
    grpc::GenericStub stub(_channel);
    grpc::CompletionQueue queue;
    grpc::Slice bytes(body);
    const grpc::ByteBuffer request(&bytes, 1);
    std::list<Pending> calls;
    for (int call = 0; call < count; ++call) {
        auto& pending = calls.emplace_back();
        pending.Context.set_deadline(std::chrono::system_clock::now() + Deadline);
        if (!Authorization.empty()) {
            pending.Context.AddMetadata("authorization", Authorization);
        }
        pending.Call = stub.PrepareUnaryCall(&pending.Context, std::string(path), request, &queue);
        pending.Call->StartCall();
        pending.Call->Finish(&pending.Response, &pending.Status, &pending);
    }
    std::vector<Answer> answers;
    void* tag = nullptr;
    bool ok = false;
    while (std::ssize(answers) < count && queue.Next(&tag, &ok)) {
        auto& pending = *static_cast<Pending*>(tag);
        const auto& trailers = pending.Context.GetServerTrailingMetadata();
        const auto reason = trailers.find("reason");
        answers.push_back(
            {std::chrono::steady_clock::now(), static_cast<StatusCode>(pending.Status.error_code()),
             reason == trailers.end() ? std::string() : std::string(reason->second.data(), reason->second.size())});
    }
    queue.Shutdown();
    while (queue.Next(&tag, &ok)) {
    }
    return answers;
}

BareClient::Reply SignInByPassword(const BareClient& client, const std::string& address, const std::string& password,
                                   const std::string& deviceToken) {
    Wire::AuthenticateEmailRequest request;
    request.mutable_account()->set_email(address);
    request.mutable_account()->set_password(password);
    request.set_device_token(deviceToken);
    return client.Send(Rpc::AuthenticateEmail.Path, request.SerializeAsString());
}

} // namespace Corvel::Server
