/*
 * Answers a handle's questions from the load it shares and from its own type test. Two handles on
 * one load can therefore differ: where the load made a FileAsset, a handle for another type
 * reports failure. An invalid handle is done, yet has neither succeeded nor failed.
 */
#include "engine/assets/AssetHandle.h"

#include "engine/assets/AssetLoad.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

// The handle is taken by value, so the waiting coroutine holds a share of its own and the load
// outlives the caller's handle.
Task<> ThrowFailureAsync(AnyAssetHandle handle, Task<> done) {
    co_await done;
    if (!handle.IsValid()) {
        throw AssetError("The asset handle is invalid");
    }
    if (const std::exception_ptr failure = handle.Failure()) {
        std::rethrow_exception(failure);
    }
}

} // namespace

AnyAssetHandle::AnyAssetHandle(Ref<AssetLoad> load, TypeTest accepts) : _load(std::move(load)), _accepts(accepts) {}

bool AnyAssetHandle::IsDone() const {
    return !_load || _load->Done().IsCompleted();
}

AssetStatus AnyAssetHandle::Status() const {
    if (!_load || !IsDone()) {
        return AssetStatus::None;
    }
    // A failed load has no asset, and the type test refuses null as well, so one test covers both
    // failures.
    return _accepts(Loaded().Get()) ? AssetStatus::Succeeded : AssetStatus::Failed;
}

std::exception_ptr AnyAssetHandle::Failure() const {
    if (Status() != AssetStatus::Failed) {
        return nullptr;
    }
    const std::string reason = Loaded() ? "it is a " + Loaded()->TypeName() : _load->Error();
    return std::make_exception_ptr(AssetError(fmt::format("Cannot load the asset '{}': {}", _load->Key(), reason)));
}

void AnyAssetHandle::OnCompleted(Action callback) const {
    (_load ? _load->Done() : Task<>()).OnCompleted(std::move(callback));
}

Ref<Object> AnyAssetHandle::Loaded() const {
    return _load ? _load->Asset() : nullptr;
}

void AnyAssetHandle::CompleteNow() const {
    // The loader may run code that releases this very handle, so a local share keeps the load
    // alive until the call ends.
    if (const Ref<AssetLoad> pinned = _load) {
        pinned->CompleteNow();
    }
}

Task<> AnyAssetHandle::SucceedsAsync(CancellationToken token) const {
    return ThrowFailureAsync(*this, _load ? _load->Done().WithCancellation(token) : Task<>());
}

} // namespace Corvel
