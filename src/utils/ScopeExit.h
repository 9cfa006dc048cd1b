#pragma once

#include <utility>

namespace Corvel {

/// Runs a callback when its scope ends, however that happens. The callback must not throw.
template <class Callback>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Callback callback) : _callback(std::move(callback)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { _callback(); }

private:
    Callback _callback;
};

} // namespace Corvel
