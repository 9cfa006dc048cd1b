#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <functional>
#include <vector>

namespace Corvel::Sdk {

enum class CancellationPolicy { CancelWhenAny, CancelWhenAll };

/// One operation that several callers share, and that is cancelled when any, or all, of them give up.
template <class T = void>
class CancellationConsentRequest {
public:
    /// Starts the operation at once.
    CancellationConsentRequest(const std::function<Task<T>(CancellationToken)>& factory, CancellationPolicy policy)
        : _policy(policy), _task(factory(_source.Token())) {}
    CancellationConsentRequest(const CancellationConsentRequest&) = delete;
    CancellationConsentRequest& operator=(const CancellationConsentRequest&) = delete;

    const Task<T>& GetTask() const { return _task; }

    /// False when the request has already been cancelled.
    bool TryRegisterCaller(const CancellationToken& token) {
        if (_source.IsCancelled()) {
            return false;
        }
        ++_activeCallers;
        _registrations.push_back(token.Register([this] { OnCallerCancelled(); }));
        return true;
    }

    void Dispose() { CancellationSource(_source).Cancel(); }

private:
    void OnCallerCancelled() {
        if (_task.IsPending() && (--_activeCallers == 0 || _policy == CancellationPolicy::CancelWhenAny)) {
            Dispose();
        }
    }

    CancellationSource _source;
    CancellationPolicy _policy;
    Task<T> _task;
    int _activeCallers = 0;
    std::vector<CancellationRegistration> _registrations;
};

} // namespace Corvel::Sdk
