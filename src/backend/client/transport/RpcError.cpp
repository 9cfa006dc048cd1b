/*
 * Builds the error that failed calls throw and answers questions about a caught `exception_ptr`.
 * Most questions look at the outermost exception alone; `FoundNoServer` and `HeardNothing` go
 * through `CauseChain` and so see a wrapped error too. A null pointer answers no to each.
 */
#include "backend/client/transport/RpcError.h"

#include "engine/async/Cancellation.h"
#include "engine/data/Enum.h"
#include "engine/object/Object.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvel::Backend {

// The message is composed before `detail` is moved from, as a base is initialised ahead of the
// members. The reason `Busy` sets the busy flag by itself, so the two cannot disagree in that
// direction.
RpcError::RpcError(RpcStatus status, std::string detail, bool serverIsBusy, RpcReason reason)
    : std::runtime_error(Enum::Name(status) + ": " + detail),
      _status(status),
      _detail(std::move(detail)),
      _serverIsBusy(serverIsBusy || reason == RpcReason::Busy),
      _reason(reason) {}

RpcError RpcError::NoServer(std::string detail, RpcStatus status) {
    RpcError error(status, std::move(detail));
    error._foundNoServer = true;
    return error;
}

RpcError RpcError::Silent(std::string detail) {
    RpcError error(RpcStatus::DeadlineExceeded, std::move(detail));
    error._heardNothing = true;
    return error;
}

// The match is exact, so `Busy` with a capital gives `None`.
RpcReason RpcError::ReasonOf(std::string_view word) {
    if (word == "busy") {
        return RpcReason::Busy;
    }
    if (word == "mail-not-sent") {
        return RpcReason::MailNotSent;
    }
    return RpcReason::None;
}

std::string RpcError::StatusName() const {
    return Enum::Name(_status);
}

// An `RpcError` nested inside another exception is not found here.
bool HasStatus(const std::exception_ptr& thrown, RpcStatus status) {
    const auto* error = ErrorAs<RpcError>(thrown);
    return error && error->Status() == status;
}

bool IsServerBusy(const std::exception_ptr& thrown) {
    const auto* error = ErrorAs<RpcError>(thrown);
    return error && error->ServerIsBusy();
}

bool FoundNoServer(const std::exception_ptr& thrown) {
    for (const std::exception_ptr& cause : CauseChain(thrown)) {
        if (const auto* error = ErrorAs<RpcError>(cause); error && error->FoundNoServer()) {
            return true;
        }
    }
    return false;
}

bool HeardNothing(const std::exception_ptr& thrown) {
    for (const std::exception_ptr& cause : CauseChain(thrown)) {
        if (const auto* error = ErrorAs<RpcError>(cause); error && error->HeardNothing()) {
            return true;
        }
    }
    return false;
}

bool HasReason(const std::exception_ptr& thrown, RpcReason reason) {
    const auto* error = ErrorAs<RpcError>(thrown);
    return error && error->Reason() == reason;
}

// Follows `std::nested_exception` inwards: an error B thrown with A nested gives B, then A. It
// ends at an exception that nests nothing, and a null pointer gives an empty chain.
std::vector<std::exception_ptr> CauseChain(std::exception_ptr thrown) {
    std::vector<std::exception_ptr> chain;
    while (thrown) {
        chain.push_back(thrown);
        const auto* wrapper = ErrorAs<std::nested_exception>(thrown);
        thrown = wrapper ? wrapper->nested_ptr() : nullptr;
    }
    return chain;
}

std::string ErrorTypeName(const std::exception_ptr& thrown) {
    if (const auto* error = ErrorAs<std::exception>(thrown)) {
        // `typeid` on the reference gives the dynamic type, so a derived error is named as itself
        // and not as `std::exception`.
        return TypeName(typeid(*error));
    }
    return ErrorAs<OperationCancelled>(thrown) ? "OperationCancelled" : "Unknown";
}

bool GrpcCallCancellation::IsCancellation(const std::exception_ptr& thrown) {
    return ErrorAs<OperationCancelled>(thrown) || HasStatus(thrown, RpcStatus::Cancelled);
}

} // namespace Corvel::Backend
