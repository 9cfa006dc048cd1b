#pragma once

#include "backend/BackendTest.h"
#include "backend/client/adapters/GrpcAccountClient.h"
#include "server/support/OutboxReader.h"
#include "wire/Rpc.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {

/// Sits in front of the channel, notes every call, and answers in the server's place where it has been told to.
class Tap final : public IInterceptor {
public:
    using Answer = std::function<Task<std::string>(const UnaryCall&)>;

    static Answer Reply(std::string bytes) {
        return [bytes](const UnaryCall&) { return FromResult(bytes); };
    }

    static Answer Refuse(RpcStatus status) {
        return [status](const UnaryCall&) -> Task<std::string> { throw RpcError(status, "scripted"); };
    }

    /// Whatever its token says, the call ends only when the source does.
    static Answer HoldUntil(CompletionSource<std::string> release) {
        return [release](const UnaryCall&) { return release.GetTask(); };
    }

    Task<std::string> InterceptAsync(UnaryCall call, Ref<CallInvoker> next) override {
        Seen[call.Path].push_back(call.Metadata);
        if (Gates.contains(call.Path)) {
            const CompletionSource<> gate = Gates.at(call.Path);
            co_await gate.GetTask();
        }
        co_return co_await (Answers.contains(call.Path) ? Answers.at(call.Path)(call) : next->CallAsync(call));
    }

    std::map<std::string_view, Answer> Answers;
    std::map<std::string_view, std::vector<CallMetadata>> Seen;
    /// The calls of a path go on to the server once their source has a result.
    std::map<std::string_view, CompletionSource<>> Gates;
};

/// A started client with a tap on its calls.
class ClientTest : public BackendTest {
protected:
    ClientTest() { Launch(); }

    void Launch(std::string_view device = "first") {
        RestartClient(device);
        _tap = MakeRef<Tap>();
        Service<NakamaServer>().AddInterceptor(_tap);
    }

    static Task<Account> GetAccount(CancellationToken token = {}) {
        return Client<GrpcAccountClient>().GetAccountAsync(token);
    }

    /// How a call ends.
    static RpcStatus StatusOf(const AnyTask& call) {
        RunUntil([&] { return call.IsCompleted(); });
        const auto* error = ErrorAs<RpcError>(call.Failure());
        return error ? error->Status() : call.Failure() ? RpcStatus::Unknown : RpcStatus::OK;
    }

    Ref<Tap> _tap;
    /// Owns the test's subscriptions.
    Ref<Object> _listener = MakeRef<Object>();
};

} // namespace Corvel::Backend
