#include "backend/client/transport/GrpcChannelFactory.h"

#include "backend/client/package/NakamaLogger.h"
#include "backend/client/package/ServerChoice.h"
#include "backend/client/transport/CookieHandler.h"
#include "backend/client/transport/KnownServers.h"
#include "backend/client/transport/RpcError.h"
#include "backend/client/transport/ServerTrouble.h"
#include "engine/async/Threads.h"
#include "engine/async/Waits.h"
#include "engine/net/Reachability.h"
#include "engine/net/Tls.h"
#include "engine/runtime/Time.h"

#include <fmt/format.h>
#include <grpcpp/create_channel.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/security/credentials.h>
#include <grpcpp/security/tls_certificate_verifier.h>
#include <grpcpp/security/tls_credentials_options.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#if __has_feature(thread_sanitizer)
#include <sanitizer/tsan_interface.h>
#endif

namespace Corvel::Backend {
namespace {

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

/// The completion queue orders all that was written to an exchange before its tag went in before all that the
/// collector reads once the tag comes out, inside a library that ThreadSanitizer does not see into; these say so.
void HandToQueue([[maybe_unused]] Exchange* exchange) {
#if __has_feature(thread_sanitizer)
    __tsan_release(exchange);
#endif
}

void TakeFromQueue([[maybe_unused]] Exchange* exchange) {
#if __has_feature(thread_sanitizer)
    __tsan_acquire(exchange);
#endif
}

/// Lets the game's trust decide on the server's certificate, on the library's threads.
class PinnedServer final : public grpc::experimental::ExternalCertificateVerifier {
public:
    explicit PinnedServer(std::shared_ptr<Tls::ServerTrust> trust) : _trust(std::move(trust)) {}

    bool Verify(grpc::experimental::TlsCustomVerificationCheckRequest* request, std::function<void(grpc::Status)>,
                grpc::Status* status) override {
        const auto chain =
            request->peer_cert_full_chain().empty() ? request->peer_cert() : request->peer_cert_full_chain();
        *status = _trust->Accepts({chain.data(), chain.size()})
                      ? grpc::Status::OK
                      : grpc::Status(grpc::StatusCode::UNAUTHENTICATED, "The server's certificate is not trusted.");
        return true;
    }

    void Cancel(grpc::experimental::TlsCustomVerificationCheckRequest*) override {}

private:
    std::shared_ptr<Tls::ServerTrust> _trust;
};

/// Always encrypted, whatever the scheme says.
std::unique_ptr<grpc::GenericStub> Connect(const std::string& target, const std::shared_ptr<Tls::ServerTrust>& trust) {
    grpc::ChannelArguments arguments;
    // A shared connection would bring its reconnection delay along.
    arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    arguments.SetInt(GRPC_ARG_ENABLE_HTTP_PROXY, 0);
    grpc::experimental::TlsChannelCredentialsOptions options;
    // The trust checks the chain and the name itself, so that a pinned certificate needs no authority.
    options.set_verify_server_certs(false);
    options.set_check_call_host(false);
    options.set_certificate_verifier(grpc::experimental::ExternalCertificateVerifier::Create<PinnedServer>(trust));
    return std::make_unique<grpc::GenericStub>(
        grpc::CreateCustomChannel(target, grpc::experimental::TlsCredentials(options), arguments));
}

std::string BytesOf(const grpc::ByteBuffer& buffer) {
    grpc::Slice bytes;
    if (!buffer.DumpToSingleSlice(&bytes).ok()) {
        throw RpcError(RpcStatus::Internal, "The response cannot be read.");
    }
    return {bytes.begin(), bytes.end()};
}

/// The trailer with which the server asks to be tried again soon: it stands, and is busy.
constexpr std::string_view RetryAfterHeader = "retry-after";

/// The trailer with which the server says why it refused a call, where the status alone does not.
constexpr std::string_view ReasonHeader = "reason";

bool AsksToRetry(const grpc::ClientContext& context) {
    return context.GetServerTrailingMetadata().contains(
        grpc::string_ref(RetryAfterHeader.data(), RetryAfterHeader.size()));
}

RpcReason ReasonOf(const grpc::ClientContext& context) {
    const auto& trailers = context.GetServerTrailingMetadata();
    const auto found = trailers.find(grpc::string_ref(ReasonHeader.data(), ReasonHeader.size()));
    return found == trailers.end() ? RpcReason::None
                                   : RpcError::ReasonOf(std::string_view(found->second.data(), found->second.size()));
}

// An UNAVAILABLE without the server's trailers is the transport finding nobody there.
void ReportReachability(RpcStatus status, bool serverAnswered) {
    if (status == RpcStatus::Unavailable && !serverAnswered) {
        Reachability::ReportServiceUnreachable();
    } else if (status != RpcStatus::Cancelled && status != RpcStatus::DeadlineExceeded) {
        Reachability::ReportServiceAnswered();
    }
}

/// How soon a server out of reach is first asked whether it answers again; each later question waits twice as long
/// as the one before, up to the longest wait.
constexpr float FirstReturnCheckSeconds = 2.f;
constexpr float LongestReturnCheckSeconds = 32.f;

/// Calls in a row that ran out of time with nothing heard from the server in all their time: a server that takes the
/// connection and says nothing, or whose process has stopped. One alone may only have met a slow answer.
constexpr int SilentCallsUntilGone = 2;

/// While the server counts as out of reach, with the network there, asks it the game's first call on a widening wait,
/// so that what waits for it, the sign-in's retries first, goes on as soon as it answers again, without the player.
/// Meanwhile the game's calls do not go out at all.
Task<> WatchForReturnAsync(std::string target, CancellationToken token) {
    float wait = FirstReturnCheckSeconds;
    while (!Reachability::IsOnline() && Reachability::HasNetwork()) {
        co_await Wait::UnscaledSeconds(wait, token);
        wait = std::min(wait * 2.f, LongestReturnCheckSeconds);
        const auto server = ServerChoice::Current();
        if (!server || server->Address != target) {
            co_return;
        }
        if (co_await ServerChoice::AnswersAsync(*server)) {
            token.ThrowIfCancelled();
            NakamaLogger::Server().Info(fmt::format("The server at {} answers again", target));
            Reachability::ReportServiceAnswered();
        }
    }
}

/// Starts calls on the main thread, and has one thread of its own that waits for their ends and posts them back.
class GrpcChannel final : public Channel {
public:
    explicit GrpcChannel(const std::string& url)
        : _target(KnownServers::TargetOf(url)),
          _trust(std::make_shared<Tls::ServerTrust>(KnownServers::HostOf(_target), KnownServers::Pin(_target))) {
        Reachability::SetServiceAddress(url);
    }
    ~GrpcChannel() override { Shutdown(); }

    Task<std::string> CallAsync(UnaryCall call) override {
        call.Token.ThrowIfCancelled();
        ThrowIfShutDown();
        if (IsAwayForNow()) {
            throw RpcError::NoServer(fmt::format("The server at {} does not answer.", _target));
        }
        const std::shared_ptr<Exchange> exchange = Begin(call);
        const std::uint64_t heardBefore = _answersHeard;
        const auto cancellation = call.Token.Register([&context = exchange->Context] { context.TryCancel(); });
        co_await exchange->Done.GetTask();

        KeepCookies(exchange->Context, call.Path);
        const auto status = static_cast<RpcStatus>(exchange->Status.error_code());
        const bool serverIsBusy = status == RpcStatus::Unavailable && AsksToRetry(exchange->Context);
        const RpcReason reason = status == RpcStatus::OK ? RpcReason::None : ReasonOf(exchange->Context);
        const bool serverAnswered = serverIsBusy || reason != RpcReason::None;
        ReportReachability(status, serverAnswered);
        if (status == RpcStatus::Unavailable && !serverAnswered) {
            WatchForReturn();
        }
        const bool hasAnswered =
            serverAnswered || (status != RpcStatus::Unavailable && status != RpcStatus::Cancelled &&
                               status != RpcStatus::DeadlineExceeded);
        _hasAnswered = _hasAnswered || hasAnswered;
        _hasSaidGone = _hasSaidGone && !hasAnswered;
        const bool isSilent = HeardNothing(status, *exchange, heardBefore);
        _silentCalls = hasAnswered ? 0 : _silentCalls + (isSilent ? 1 : 0);
        if (hasAnswered) {
            ++_answersHeard;
        }
        if (status == RpcStatus::OK) {
            KeepPin();
            co_return BytesOf(exchange->Response);
        }
        call.Token.ThrowIfCancelled();
        ThrowIfShutDown();
        WarnIfRefused();
        if (status == RpcStatus::DataLoss && ServerTrouble::Report(ServerTroubleKind::DamagedData, _target)) {
            NakamaLogger::Server().Warn(
                fmt::format("The server at {} answers that its data is damaged; the game plays offline.", _target));
        }
        if (status == RpcStatus::Unavailable && !serverAnswered) {
            FindGone();
            throw RpcError::NoServer(exchange->Status.error_message());
        }
        if (isSilent && (_hasSaidGone || _silentCalls >= SilentCallsUntilGone)) {
            // The server takes the connection and says nothing: it counts as gone as one that refuses it does, and
            // the call keeps its status, since it may have landed.
            Reachability::ReportServiceUnreachable();
            WatchForReturn();
            FindGone();
            throw RpcError::NoServer(exchange->Status.error_message(), status);
        }
        if (isSilent) {
            throw RpcError::Silent(exchange->Status.error_message());
        }
        throw RpcError(status, exchange->Status.error_message(), serverIsBusy, reason);
    }

    void Shutdown() override {
        if (std::exchange(_isShutDown, true)) {
            return;
        }
        _watch.Cancel();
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
    /// Whether a call ran out of time with not a byte of an answer, and no other call answered meanwhile.
    bool HeardNothing(RpcStatus status, const Exchange& exchange, std::uint64_t heardBefore) const {
        return status == RpcStatus::DeadlineExceeded && _answersHeard == heardBefore &&
               exchange.Context.GetServerInitialMetadata().empty();
    }

    /// Said once while it lasts; the watch asks the server again. The connection goes, since the library would refuse
    /// calls on it for up to two minutes, or keep them waiting on one that has hung.
    void FindGone() {
        if (!ReportNoAnswer()) {
            SayGoneOnce();
        }
        _stub.reset();
    }

    void WatchForReturn() {
        if (!_isShutDown && (!_watcher || _watcher->IsCompleted())) {
            _watcher.emplace(WatchForReturnAsync(_target, _watch.Token()));
        }
    }

    /// The server met first is the one that the game trusts from then on.
    void KeepPin() {
        const auto accepted = _trust->Accepted();
        if (accepted && accepted != _keptPin) {
            KnownServers::KeepPin(_target, *accepted);
            _keptPin = accepted;
        }
    }

    /// Whether the server was found out of reach and its watch has not found it again: a call would only find
    /// nobody there once more, so none goes out.
    bool IsAwayForNow() const {
        return _hasSaidGone && _watcher && !_watcher->IsCompleted() && !Reachability::IsOnline();
    }

    /// A friend's server that the player chose and that has not answered once in this run is said at once, as one
    /// with another certificate is, where only Settings, Server used to say it. Whether it was said.
    bool ReportNoAnswer() {
        if (_hasAnswered || _trust->HasRefused()) {
            return false;
        }
        const auto chosen = ServerChoice::Chosen();
        if (chosen && chosen->Address == _target && ServerTrouble::Report(ServerTroubleKind::NoAnswer, _target)) {
            NakamaLogger::Server().Warn(fmt::format(
                "The server at {} that the player chose does not answer; the game plays offline.", _target));
            _hasSaidGone = true;
            return true;
        }
        return false;
    }

    /// Once for each time that the server goes away, however many calls find it gone: the callers say nothing more.
    void SayGoneOnce() {
        if (!std::exchange(_hasSaidGone, true)) {
            NakamaLogger::Server().Warn(fmt::format(
                "The server at {} does not answer; the game plays offline and asks it again now and then.", _target));
        }
    }

    void WarnIfRefused() {
        if (_trust->HasRefused() && !std::exchange(_hasWarned, true)) {
            ServerTrouble::Report(ServerTroubleKind::UnknownCertificate, _target);
            NakamaLogger::Server().Warn(
                fmt::format("The server at {} shows another certificate than the one this game knows it by; the game "
                            "does not talk to it.",
                            _target));
        }
    }

    void ThrowIfShutDown() const {
        if (_isShutDown) {
            throw OperationCancelled();
        }
    }

    std::shared_ptr<Exchange> Begin(const UnaryCall& call) {
        if (!_stub) {
            _stub = Connect(_target, _trust);
        }
        const auto exchange = std::make_shared<Exchange>();
        std::erase_if(_exchanges, [](const auto& started) { return started.expired(); });
        _exchanges.push_back(exchange);
        Describe(call, exchange->Context);

        grpc::Slice bytes(call.Request);
        exchange->Reader =
            _stub->PrepareUnaryCall(&exchange->Context, std::string(call.Path), grpc::ByteBuffer(&bytes, 1), &_queue);
        exchange->Self = exchange;
        HandToQueue(exchange.get());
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
            TakeFromQueue(&ended);
            const auto io = std::move(ended.Io);
            // Handed over whole, so that it dies on the main thread.
            MainThread::Post([exchange = std::move(ended.Self)] { exchange->Done.TrySetResult(); });
        }
    }

    std::string _target;
    std::shared_ptr<Tls::ServerTrust> _trust;
    std::optional<std::string> _keptPin;
    bool _hasWarned = false;
    /// The server has answered a call in this run, an error included.
    bool _hasAnswered = false;
    /// The server was found gone, and has not answered a call since.
    bool _hasSaidGone = false;
    /// Calls that the server answered in this run, an error included: a call that ends with the count where it began
    /// heard nothing from the server in all its time.
    std::uint64_t _answersHeard = 0;
    /// Calls that ran out of time unheard since the server last answered.
    int _silentCalls = 0;
    bool _isShutDown = false;
    CancellationSource _watch;
    std::optional<Task<>> _watcher;
    CookieHandler _cookies;
    std::vector<std::weak_ptr<Exchange>> _exchanges;
    grpc::CompletionQueue _queue;
    std::unique_ptr<grpc::GenericStub> _stub;
    std::thread _collector{[this] { Collect(); }};
};

} // namespace

Ref<Channel> GrpcChannelFactory::CreateChannel(const std::string& serverUrl) {
    PrepareProcess();
    return MakeRef<GrpcChannel>(serverUrl);
}

} // namespace Corvel::Backend
