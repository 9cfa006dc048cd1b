#pragma once

#include "engine/object/Object.h"

#include <functional>
#include <utility>

namespace Corvel {

/// Holds a pooled instance only while its owner reports that it is on screen.
template <class T>
class FrustumPoolLease {
public:
    using Use = std::function<void(T&)>;

    FrustumPoolLease(std::function<Handle<T>()> get, Use returnInstance, Use onRented = {}, Use onReleased = {})
        : _get(std::move(get)),
          _return(std::move(returnInstance)),
          _onRented(std::move(onRented)),
          _onReleased(std::move(onReleased)) {}

    const Handle<T>& Instance() const { return _instance; }

    /// May be told every frame: only a change rents or gives back.
    void SetVisible(bool visible) {
        if (visible == _isVisible) {
            return;
        }
        if (visible) {
            Rent();
        } else {
            Release();
        }
    }

    void Release() {
        _isVisible = false;
        const Handle<T> instance = std::exchange(_instance, nullptr);
        if (instance && _onReleased) {
            _onReleased(*instance);
        }
        if (instance) {
            _return(*instance);
        }
    }

private:
    void Rent() {
        _instance = _get();
        // Left invisible when there is no instance, so that the next report tries again.
        _isVisible = static_cast<bool>(_instance);
        if (_instance && _onRented) {
            _onRented(*_instance);
        }
    }

    std::function<Handle<T>()> _get;
    Use _return;
    Use _onRented;
    Use _onReleased;
    Handle<T> _instance;
    bool _isVisible = false;
};

} // namespace Corvel
