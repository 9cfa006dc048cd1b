/*
 * Delays making a value until it is first asked for, then gives that same value to every caller.
 */
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace Corvel::Sdk {

/// A value that is made once, by whichever thread first asks for it.
template <class T>
class LazyRef {
public:
    // The factory must not return null, since Reference dereferences the result.
    explicit LazyRef(std::function<std::shared_ptr<T>()> valueFactory) : _valueFactory(std::move(valueFactory)) {}

    T& Reference() const {
        // Other threads wait here until the first is done. If the factory throws, the flag stays
        // unset and the next call tries again.
        std::call_once(_once, [this] {
            _reference = _valueFactory();
            // Atomic because IsValueCreated reads it outside call_once.
            _isValueCreated = true;
        });
        return *_reference;
    }

    T* operator->() const { return &Reference(); }
    bool IsValueCreated() const { return _isValueCreated; }

private:
    std::function<std::shared_ptr<T>()> _valueFactory;
    mutable std::once_flag _once;
    mutable std::shared_ptr<T> _reference;
    mutable std::atomic<bool> _isValueCreated = false;
};

} // namespace Corvel::Sdk
