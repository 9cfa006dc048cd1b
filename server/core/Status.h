#pragma once

#include <stdexcept>
#include <string>

namespace Corvel::Server {

/// The gRPC status codes that the server answers with.
enum class StatusCode {
    Ok = 0,
    InvalidArgument = 3,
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

/// Ends a call with an error status and undoes its writes. The text reaches the client and the log, so it never
/// quotes the request.
class Refusal final : public std::runtime_error {
public:
    Refusal(StatusCode code, const std::string& text) : std::runtime_error(text), _code(code) {}

    StatusCode Code() const { return _code; }

private:
    StatusCode _code;
};

/// The server's own files are damaged or missing: it does not start on them, and answers no call that meets the damage.
class DamagedData final : public std::runtime_error {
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
