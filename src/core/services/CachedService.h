#pragma once

#include "core/services/ServiceController.h"

namespace Corvel {

/// A dependency on a service, looked up on first use and again whenever the one found is gone.
/// T needs only be declared where the field is.
template <class T>
class CachedService {
public:
    /// Empty on a miss, which is logged.
    const Handle<T>& Get() const {
        if (!_service) {
            _service = ServiceController::Get<T>();
        }
        return _service;
    }

    /// Empty on a miss, silently.
    const Handle<T>& TryGet() const {
        if (!_service) {
            _service = ServiceController::TryGet<T>();
        }
        return _service;
    }

    /// These throw on a miss.
    T* operator->() const { return Get().operator->(); }
    T& operator*() const { return *Get(); }

    bool IsValid() const { return static_cast<bool>(_service); }
    void Invalidate() { _service.Reset(); }

private:
    mutable Handle<T> _service;
};

} // namespace Corvel
