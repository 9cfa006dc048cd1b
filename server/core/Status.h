#pragma once

#include <stdexcept>
#include <string>

namespace Corvel::Server {

/// The gRPC status codes that the server answers with.
enum class StatusCode {
    Ok = 0,
    InvalidArgument = 3,
    DeadlineExceeded = 4,
    AlreadyExists = 6,
    PermissionDenied = 7,
    ResourceExhausted = 8,
    FailedPrecondition = 9,
    OutOfRange = 11,
    Unimplemented = 12,
    Internal = 13,
    Unavailable = 14,
    DataLoss = 15,
    Unauthenticated = 16,
};

/// Why the server refused a call, where the status alone leaves the client guessing. It travels in the trailer
/// `reason`, and an UNAVAILABLE with a reason is one that the server itself answered.
enum class RefusalReason {
    None,
    /// Too busy now; the client may try again in a second (the trailer `retry-after`).
    Busy,
    /// The mail relay did not take a code: the server stands, but nothing was mailed.
    MailNotSent,
};

/// What a call that a busy server refused is told.
constexpr const char* BusyText = "The server is busy. Try again in a moment.";

/// The word of the trailer `reason`; empty for none.
constexpr const char* ReasonWord(RefusalReason reason) {
    switch (reason) {
    case RefusalReason::Busy:
        return "busy";
    case RefusalReason::MailNotSent:
        return "mail-not-sent";
    case RefusalReason::None:
        break;
    }
    return "";
}

/// Ends a call with an error status and undoes its writes. The text reaches the client and the log, so it never
/// quotes the request.
class Refusal final : public std::runtime_error {
public:
    Refusal(StatusCode code, const std::string& text, RefusalReason reason = RefusalReason::None)
        : std::runtime_error(text), _code(code), _reason(reason) {}

    StatusCode Code() const { return _code; }
    RefusalReason Reason() const { return _reason; }

private:
    StatusCode _code;
    RefusalReason _reason;
};

/// The server's own files are damaged or missing: it does not start on them, and answers no call that meets the damage.
class DamagedData final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The database cannot be used for now: it is busy past waiting, cannot read or write its files, or its connection is
/// lost. The call is answered as a busy server's, and may succeed when it is tried again.
class Outage final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The disk that holds the server's database is too full to open it. The database stays as it was, and serves once
/// there is room.
class FullDisk final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The server's data was written by a newer server, whose layout this one does not know: it leaves the data as it is
/// and does not start on it.
class NewerData final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Corvel::Server
