#pragma once

#include "engine/data/Enum.h"
#include "engine/runtime/Log.h"

#include <exception>
#include <string>
#include <string_view>

namespace Corvel::Sdk {

namespace Detail {
std::string DescribeError(std::string_view code, std::string_view message, const std::exception_ptr& cause);
} // namespace Detail

/// Why an operation failed: a code of the enumeration `TCode`, a message, and perhaps what was thrown.
template <class TCode>
struct Error {
    TCode Code{};
    std::string Message;
    std::exception_ptr Exception;

    Error() = default;
    Error(TCode code, std::string message, std::exception_ptr cause = nullptr)
        : Code(code), Message(std::move(message)), Exception(std::move(cause)) {}
    Error(TCode code, const std::exception_ptr& cause) : Error(code, cause ? Log::Describe(cause) : "", cause) {}

    bool HasException() const { return Exception != nullptr; }
    std::string ToString() const { return Detail::DescribeError(Enum::Name(Code), Message, Exception); }
};

/// What an operation answers in place of throwing: `Result<Code>`, or `Result<Value, Code>` when it has a value.
template <class... Types>
class Result;

template <class TCode>
class Result<TCode> {
public:
    Result(Error<TCode> error) : _error(std::move(error)) {}

    static Result Success() { return {}; }
    static Result Failure(Error<TCode> error) { return error; }

    bool IsSuccess() const { return _isSuccess; }
    bool IsFailure() const { return !_isSuccess; }
    const Error<TCode>& GetError() const { return _error; }

protected:
    Result() : _isSuccess(true) {}

private:
    Error<TCode> _error;
    bool _isSuccess = false;
};

template <class TValue, class TCode>
class Result<TValue, TCode> : public Result<TCode> {
public:
    Result(TValue value) : _value(std::move(value)) {}
    Result(Error<TCode> error, TValue value = {}) : Result<TCode>(std::move(error)), _value(std::move(value)) {}

    static Result Success(TValue value) { return value; }
    static Result Failure(Error<TCode> error, TValue value = {}) { return {std::move(error), std::move(value)}; }

    /// A failure has the default value, unless it was given one.
    const TValue& Value() const { return _value; }
    /// Null for a failure.
    const TValue* TryGetValue() const { return this->IsSuccess() ? &_value : nullptr; }

private:
    TValue _value;
};

} // namespace Corvel::Sdk
