#include "server/core/Listener.h"

#include "server/core/Addresses.h"
#include "server/core/Certificate.h"
#include "server/core/Options.h"
#include "server/core/Router.h"

#include <absl/synchronization/mutex.h>
#include <fmt/format.h>
#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server.h>
#include <grpcpp/server_builder.h>

#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

/// Calls take turns at the database; the other threads serve the network and hash passwords meanwhile.
constexpr int WorkerCount = 4;
constexpr int MaxRequestBytes = 4 << 20;
constexpr auto ShutdownGrace = std::chrono::milliseconds(500);

std::shared_ptr<grpc::ServerCredentials> CredentialsFor(const Certificate& certificate) {
    grpc::SslServerCredentialsOptions tls;
    tls.pem_key_cert_pairs.push_back({certificate.KeyPem, certificate.CertificatePem});
    return grpc::SslServerCredentials(tls);
}

/// One call on its way through the completion queue, which owns it between steps.
struct Exchange {
    enum class Step { Accepting, Reading, Finishing };

    Step Waiting = Step::Accepting;
    grpc::GenericServerContext Context;
    grpc::GenericServerAsyncReaderWriter Stream{&Context};
    grpc::ByteBuffer Message;
};

std::string_view HeaderOf(const grpc::ServerContext& context, const char* name) {
    const auto header = context.client_metadata().find(name);
    if (header == context.client_metadata().end()) {
        return {};
    }
    return {header->second.data(), header->second.size()};
}

std::optional<std::string> BodyOf(const grpc::ByteBuffer& message) {
    grpc::Slice bytes;
    if (!message.DumpToSingleSlice(&bytes).ok()) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

class Listener::Workers {
public:
    Workers(const Options& options, const Certificate& certificate, const Router& router, int& port) : _router(router) {
        // Debian builds the library's mutexes with their lock-order checks on, which take one lock of the whole
        // process at every lock of every mutex: past a thousand connections that alone queued every call for a second.
        absl::SetMutexDeadlockDetectionMode(absl::OnDeadlockCycle::kIgnore);
        const auto address = fmt::format("{}:{}", HostPart(options.Host), options.Port);
        grpc::ServerBuilder builder;
        builder.AddListeningPort(address, CredentialsFor(certificate), &port);
        // Otherwise a second server would silently take a share of the connections.
        builder.AddChannelArgument(GRPC_ARG_ALLOW_REUSEPORT, 0);
        builder.SetMaxReceiveMessageSize(MaxRequestBytes);
        builder.RegisterAsyncGenericService(&_service);
        _queue = builder.AddCompletionQueue();
        _server = builder.BuildAndStart();
        if (!_server) {
            throw std::runtime_error("Cannot listen on " + address);
        }
        for (int worker = 0; worker < WorkerCount; ++worker) {
            AcceptNext();
            _threads.emplace_back([this] { Work(); });
        }
    }

    ~Workers() {
        {
            const std::lock_guard lock(_acceptMutex);
            _accepting = false;
        }
        _server->Shutdown(std::chrono::system_clock::now() + ShutdownGrace);
        CloseQueue();
        _threads.clear();
        _server.reset();
    }

private:
    void CloseQueue() {
        const std::lock_guard lock(_queueMutex);
        _isQueueOpen = false;
        _queue->Shutdown();
    }

    /// The library aborts on a step that starts after the queue has closed, so a call that comes too late is dropped.
    template <class StartStep>
    void HandBack(std::unique_ptr<Exchange> exchange, StartStep start) {
        const std::shared_lock lock(_queueMutex);
        if (_isQueueOpen) {
            start(*exchange.release());
        }
    }

    void AcceptNext() {
        const std::lock_guard lock(_acceptMutex);
        if (_accepting) {
            auto* exchange = std::make_unique<Exchange>().release();
            _service.RequestCall(&exchange->Context, &exchange->Stream, _queue.get(), _queue.get(), exchange);
        }
    }

    void Work() {
        void* tag = nullptr;
        bool ok = false;
        while (_queue->Next(&tag, &ok)) {
            std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(tag));
            if (exchange->Waiting == Exchange::Step::Accepting && ok) {
                AcceptNext();
                HandBack(std::move(exchange), Read);
            } else if (exchange->Waiting == Exchange::Step::Reading) {
                const auto reply = Answer(*exchange, ok);
                HandBack(std::move(exchange), [&reply](Exchange& answered) { Finish(answered, reply); });
            }
        }
    }

    static void Read(Exchange& exchange) {
        exchange.Waiting = Exchange::Step::Reading;
        exchange.Stream.Read(&exchange.Message, &exchange);
    }

    RawReply Answer(const Exchange& exchange, bool received) const {
        auto body = received ? BodyOf(exchange.Message) : std::nullopt;
        if (!body) {
            return {StatusCode::Internal, "The call carried no readable request."};
        }
        const auto& context = exchange.Context;
        const auto peer = context.peer();
        return _router.Dispatch({context.method(), HeaderOf(context, "authorization"), peer, std::move(*body)});
    }

    static void Finish(Exchange& exchange, const RawReply& reply) {
        exchange.Waiting = Exchange::Step::Finishing;
        if (reply.Code != StatusCode::Ok) {
            exchange.Stream.Finish({static_cast<grpc::StatusCode>(reply.Code), reply.Body}, &exchange);
            return;
        }
        const grpc::Slice bytes(reply.Body);
        exchange.Message = grpc::ByteBuffer(&bytes, 1);
        exchange.Stream.WriteAndFinish(exchange.Message, {}, grpc::Status::OK, &exchange);
    }

    const Router& _router;
    grpc::AsyncGenericService _service;
    std::unique_ptr<grpc::ServerCompletionQueue> _queue;
    std::unique_ptr<grpc::Server> _server;
    std::mutex _acceptMutex;
    bool _accepting = true;
    std::shared_mutex _queueMutex;
    bool _isQueueOpen = true;
    std::vector<std::jthread> _threads;
};

Listener::Listener(const Options& options, const Certificate& certificate, const Router& router) {
    _workers = std::make_unique<Workers>(options, certificate, router, _port);
    _url = fmt::format("https://{}:{}", HostPart(options.PublicHost), _port);
}

Listener::~Listener() = default;

} // namespace Corvel::Server
