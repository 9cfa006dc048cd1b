#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {

/// gRPC's status codes, by their numbers.
enum class RpcStatus {
    OK,
    Cancelled,
    Unknown,
    InvalidArgument,
    DeadlineExceeded,
    NotFound,
    AlreadyExists,
    PermissionDenied,
    ResourceExhausted,
    FailedPrecondition,
    Aborted,
    OutOfRange,
    Unimplemented,
    Internal,
    Unavailable,
    DataLoss,
    Unauthenticated
};

/// Why the server itself refused a call, where the status alone does not say (its trailer `reason`).
enum class RpcReason {
    None,
    Busy,
    /// The server stands, but its mail relay did not take the code that was asked for.
    MailNotSent,
};

/// A call that the server refused, or that never reached it. One that its own token cancelled throws
/// `OperationCancelled` instead.
class RpcError final : public std::runtime_error {
public:
    /// `serverIsBusy`: the server itself answered that it is too busy for the call now, and to try again soon.
    RpcError(RpcStatus status, std::string detail, bool serverIsBusy = false, RpcReason reason = RpcReason::None);
    /// An UNAVAILABLE of the transport's own: nobody answers at the server's address, or no network leads there. The
    /// connection says so once while it lasts, and asks the server again by itself, so a caller need not. A call that
    /// ran out of time against a server that says nothing, one that has hung, keeps its DEADLINE_EXCEEDED: it may have
    /// landed.
    static RpcError NoServer(std::string detail, RpcStatus status = RpcStatus::Unavailable);
    /// A DEADLINE_EXCEEDED that heard not a byte from the server, while no other call was answered: a slow answer, or
    /// the first sign of a server that has hung, which the next such call makes gone (said once). It keeps its
    /// status, since it may have landed; what it tells is no fault of its own to warn of.
    static RpcError Silent(std::string detail);

    RpcStatus Status() const { return _status; }
    std::string StatusName() const;
    const std::string& Detail() const { return _detail; }
    /// An UNAVAILABLE that came from the server, which stands and is busy, and not from finding no server.
    bool ServerIsBusy() const { return _serverIsBusy; }
    RpcReason Reason() const { return _reason; }
    /// Whether the server itself refused the call, which an UNAVAILABLE of the transport's own does not tell.
    bool ServerAnswered() const { return _serverIsBusy || _reason != RpcReason::None; }
    /// See `NoServer`.
    bool FoundNoServer() const { return _foundNoServer; }
    /// See `Silent`.
    bool HeardNothing() const { return _heardNothing; }

    /// The reason that the trailer's word names; none for a word that this game does not know.
    static RpcReason ReasonOf(std::string_view word);

private:
    RpcStatus _status;
    std::string _detail;
    bool _serverIsBusy;
    RpcReason _reason;
    bool _foundNoServer = false;
    bool _heardNothing = false;
};

/// What was thrown, if it is an `Error`. The answer lives as long as the exception.
template <class Error>
const Error* ErrorAs(const std::exception_ptr& thrown) {
    try {
        if (thrown) {
            std::rethrow_exception(thrown);
        }
    } catch (const Error& error) {
        return &error;
    } catch (...) {
        // Something else.
    }
    return nullptr;
}

bool HasStatus(const std::exception_ptr& thrown, RpcStatus status);
/// Whether the server answered that it is busy; see `RpcError::ServerIsBusy`.
bool IsServerBusy(const std::exception_ptr& thrown);
/// Whether what was thrown, or an error nested in it, found no server; see `RpcError::NoServer`.
bool FoundNoServer(const std::exception_ptr& thrown);
/// Whether what was thrown, or an error nested in it, heard nothing from the server; see `RpcError::Silent`.
bool HeardNothing(const std::exception_ptr& thrown);
/// Whether the server refused the call for that reason.
bool HasReason(const std::exception_ptr& thrown, RpcReason reason);
/// What was thrown, then each error nested in it.
std::vector<std::exception_ptr> CauseChain(std::exception_ptr thrown);
std::string ErrorTypeName(const std::exception_ptr& thrown);

namespace GrpcCallCancellation {

/// Whether a call was cancelled on either side. A missed deadline is no cancellation.
bool IsCancellation(const std::exception_ptr& thrown);

} // namespace GrpcCallCancellation

} // namespace Corvel::Backend
