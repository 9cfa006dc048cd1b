#pragma once

#include "engine/object/Object.h"

#include <memory>

namespace Corvel {

/// Holds a block on input until it is disposed or its last copy is dropped. The default one holds nothing.
class [[nodiscard]] UILease {
public:
    UILease() = default;
    explicit UILease(Action release) : _hold(std::make_shared<Hold>(std::move(release))) {}

    /// Releases once, for every copy.
    void Dispose() const {
        if (_hold) {
            _hold->Release();
        }
    }

    explicit operator bool() const { return _hold && _hold->OnRelease; }

private:
    struct Hold {
        explicit Hold(Action release) : OnRelease(std::move(release)) {}
        ~Hold() { Release(); }

        void Release() {
            if (const Action release = std::exchange(OnRelease, nullptr)) {
                release();
            }
        }

        Action OnRelease;
    };

    std::shared_ptr<Hold> _hold;
};

} // namespace Corvel
