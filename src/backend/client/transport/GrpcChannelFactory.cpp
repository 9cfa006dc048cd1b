#include "backend/client/transport/GrpcChannelFactory.h"

#include "backend/client/transport/CookieHandler.h"
#include "backend/client/transport/RpcError.h"
#include "engine/async/Threads.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/Time.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/security/credentials.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Corvel::Backend {
namespace {

constexpr std::string_view PlainScheme = "http://";

/// A call that the library is working on.
struct Exchange {
    grpc::ClientContext Context;
    std::unique_ptr<grpc::GenericClientAsyncResponseReader> Reader;
    grpc::ByteBuffer Response;
    grpc::Status Status;
    CompletionSource<> Done;
    std::unique_ptr<PendingIo> Io = std::make_unique<PendingIo>();
    /// The library writes here until the call has ended, even if nobody waits for it any more.
    std::shared_ptr<Exchange> Self;
};

std::string TargetOf(std::string_view url) {
    if (const size_t scheme = url.find("://"); scheme != url.npos) {
        url.remove_prefix(scheme + 3);
    }
    return std::string(url.substr(0, url.find('/')));
}

std::unique_ptr<grpc::GenericStub> Connect(const std::string& url) {
    grpc::ChannelArguments arguments;
    // A shared connection would bring its reconnection delay along.
    arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    arguments.SetInt(GRPC_ARG_ENABLE_HTTP_PROXY, 0);
    const auto credentials =
        url.starts_with(PlainScheme) ? grpc::InsecureChannelCredentials() : grpc::SslCredentials({});
    return std::make_unique<grpc::GenericStub>(grpc::CreateCustomChannel(TargetOf(url), credentials, arguments));
}

std::string BytesOf(const grpc::ByteBuffer& buffer) {
    grpc::Slice bytes;
    if (!buffer.DumpToSingleSlice(&bytes).ok()) {
        throw RpcError(RpcStatus::Internal, "The response cannot be read.");
    }
    return {bytes.begin(), bytes.end()};
}

// The server itself never answers Unavailable: that is the transport finding nobody there.
void ReportReachability(RpcStatus status) {
    if (status == RpcStatus::Unavailable) {
        Reachability::ReportServiceUnreachable();
    } else if (status != RpcStatus::Cancelled && status != RpcStatus::DeadlineExceeded) {
        Reachability::ReportServiceAnswered();
    }
}

/// Starts calls on the main thread, and has one thread of its own that waits for their ends and posts them back.
class GrpcChannel final : public Channel {
public:
    explicit GrpcChannel(std::string url) : _url(std::move(url)) { Reachability::SetServiceAddress(_url); }
    ~GrpcChannel() override { Shutdown(); }

    Task<std::string> CallAsync(UnaryCall call) override {
        call.Token.ThrowIfCancelled();
        ThrowIfShutDown();
        const std::shared_ptr<Exchange> exchange = Begin(call);
        const auto cancellation = call.Token.Register([&context = exchange->Context] { context.TryCancel(); });
        co_await exchange->Done.GetTask();

        KeepCookies(exchange->Context, call.Path);
        const auto status = static_cast<RpcStatus>(exchange->Status.error_code());
        ReportReachability(status);
        if (status == RpcStatus::OK) {
            co_return BytesOf(exchange->Response);
        }
        call.Token.ThrowIfCancelled();
        ThrowIfShutDown();
        if (status == RpcStatus::Unavailable) {
            // The library would refuse calls for up to two minutes. Our callers pace their own retries.
            _stub.reset();
        }
        throw RpcError(status, exchange->Status.error_message());
    }

    void Shutdown() override {
        if (std::exchange(_isShutDown, true)) {
            return;
        }
        for (const auto& started : _exchanges) {
            if (const auto exchange = started.lock()) {
                exchange->Context.TryCancel();
            }
        }
        _queue.Shutdown();
        _collector.join();
        _stub.reset();
    }

private:
    void ThrowIfShutDown() const {
        if (_isShutDown) {
            throw OperationCancelled();
        }
    }

    std::shared_ptr<Exchange> Begin(const UnaryCall& call) {
        if (!_stub) {
            _stub = Connect(_url);
        }
        const auto exchange = std::make_shared<Exchange>();
        std::erase_if(_exchanges, [](const auto& started) { return started.expired(); });
        _exchanges.push_back(exchange);
        Describe(call, exchange->Context);

        grpc::Slice bytes(call.Request);
        exchange->Reader =
            _stub->PrepareUnaryCall(&exchange->Context, std::string(call.Path), grpc::ByteBuffer(&bytes, 1), &_queue);
        exchange->Self = exchange;
        exchange->Reader->StartCall();
        exchange->Reader->Finish(&exchange->Response, &exchange->Status, exchange.get());
        return exchange;
    }

    void Describe(const UnaryCall& call, grpc::ClientContext& context) const {
        for (const auto& [key, value] : call.Metadata.Entries()) {
            context.AddMetadata(key, value);
        }
        if (const std::string cookies = _cookies.HeaderFor(call.Path); !cookies.empty()) {
            context.AddMetadata("cookie", cookies);
        }
        if (call.Deadline) {
            const std::chrono::duration<double> remaining(*call.Deadline - Clock::Monotonic());
            context.set_deadline(std::chrono::system_clock::now() +
                                 std::chrono::round<std::chrono::milliseconds>(remaining));
        }
    }

    void KeepCookies(const grpc::ClientContext& context, std::string_view path) {
        const auto [first, last] = context.GetServerInitialMetadata().equal_range("set-cookie");
        for (auto header = first; header != last; ++header) {
            _cookies.Store({header->second.data(), header->second.size()}, path);
        }
    }

    void Collect() {
        void* tag = nullptr;
        bool isOk = false;
        while (_queue.Next(&tag, &isOk)) {
            auto& ended = *static_cast<Exchange*>(tag);
            const auto io = std::move(ended.Io);
            // Handed over whole, so that it dies on the main thread.
            MainThread::Post([exchange = std::move(ended.Self)] { exchange->Done.TrySetResult(); });
        }
    }

    std::string _url;
    bool _isShutDown = false;
    CookieHandler _cookies;
    std::vector<std::weak_ptr<Exchange>> _exchanges;
    grpc::CompletionQueue _queue;
    std::unique_ptr<grpc::GenericStub> _stub;
    std::thread _collector{[this] { Collect(); }};
};

} // namespace

Ref<Channel> GrpcChannelFactory::CreateChannel(const std::string& serverUrl) {
    return MakeRef<GrpcChannel>(serverUrl);
}

} // namespace Corvel::Backend
