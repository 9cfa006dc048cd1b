#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

namespace Corvel {

/// How a cancelled operation ends. It is never logged, and is no std::exception, so that handlers of failures let it
/// by.
class OperationCancelled final {};

bool IsCancellation(const std::exception_ptr& thrown);

namespace Detail {
struct CancellationState;
}

/// Keeps a callback registered on a token for as long as it exists.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept = default;
    CancellationRegistration& operator=(CancellationRegistration other) noexcept;
    ~CancellationRegistration();

private:
    friend class CancellationToken;

    std::weak_ptr<Detail::CancellationState> _state;
    uint64_t _id = 0;
};

/// Tells an operation that it should end. The default token is never cancelled. Main thread only.
class CancellationToken {
public:
    static CancellationToken Cancelled();

    bool IsCancelled() const;
    bool CanBeCancelled() const { return _state != nullptr; }
    void ThrowIfCancelled() const;
    /// The callback runs at the moment of cancellation, or at once if that has passed.
    CancellationRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken&) const = default;

private:
    friend class CancellationSource;

    std::shared_ptr<Detail::CancellationState> _state;
};

/// The side that cancels. Copies share one state, and dropping a source does not cancel it.
class CancellationSource {
public:
    CancellationSource();

    /// A source that is also cancelled when any of the tokens is.
    static CancellationSource Linked(std::span<const CancellationToken> tokens);
    static CancellationSource Linked(std::initializer_list<CancellationToken> tokens);

    const CancellationToken& Token() const { return _token; }
    bool IsCancelled() const { return _token.IsCancelled(); }
    void Cancel() const;
    /// Cancels after that much time, in place of any earlier such request.
    void CancelAfter(float seconds, bool ignoreTimeScale = true) const;
    /// Cancels the current token and starts afresh, linked to `parent`. Answers the new token.
    CancellationToken Restart(CancellationToken parent = {});

private:
    CancellationToken _token;
};

} // namespace Corvel
