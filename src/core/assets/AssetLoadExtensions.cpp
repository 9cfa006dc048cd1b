/*
 * Keeps a handed-over handle in a coroutine until its load completes, so that the caller can let
 * go of it at once.
 */
#include "core/assets/AssetLoadExtensions.h"

#include <utility>

namespace Corvel {

namespace {

Task<> HoldUntilDoneAsync(AnyAssetHandle handle) {
    const CompletionSource<> done;
    handle.OnCompleted([done] { done.TrySetResult(); });
    co_await done.GetTask();
}

} // namespace

void AssetLoadExtensions::ReleaseWhenDone(AnyAssetHandle& handle) {
    HoldUntilDoneAsync(std::exchange(handle, {})).Forget();
}

} // namespace Corvel
