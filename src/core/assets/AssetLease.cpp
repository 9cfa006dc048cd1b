/*
 * Holds the counted reference behind a lease in one shared state, so copies end together while a
 * share gets its own state and its own count. Ending a state hands the reference back to the
 * provider that counted it.
 */
#include "core/assets/AssetLease.h"

#include "core/assets/AssetsProvider.h"

namespace Corvel {

struct AnyAssetLease::State {
    Handle<AnyAssetsProvider> Provider;
    std::shared_ptr<AssetsProviderEntry> Entry;
    Ref<Object> Asset;

    ~State() { End(); }

    void End() {
        Asset.Reset();
        // Taking the entry out first makes a second call, such as the destructor's after
        // `Dispose`, release nothing.
        if (const auto entry = std::exchange(Entry, nullptr); entry && Provider) {
            Provider->ReleaseLease(entry);
        }
    }
};

AnyAssetLease::AnyAssetLease(AnyAssetsProvider& provider, std::shared_ptr<AssetsProviderEntry> entry, Ref<Object> asset)
    : _state(std::make_shared<State>(provider, std::move(entry), std::move(asset))) {}

bool AnyAssetLease::IsValid() const {
    return _state && _state->Provider && _state->Entry && !_state->Entry->IsDisposed;
}

void AnyAssetLease::Dispose() const {
    if (_state) {
        _state->End();
    }
}

Object* AnyAssetLease::Leased() const {
    return _state ? _state->Asset.Get() : nullptr;
}

AnyAssetLease AnyAssetLease::ShareAny() const {
    if (!IsValid()) {
        return {};
    }
    // The constructor takes over a reference that is already counted, so the count must rise
    // first.
    _state->Entry->Increment();
    return {*_state->Provider, _state->Entry, _state->Asset};
}

} // namespace Corvel
