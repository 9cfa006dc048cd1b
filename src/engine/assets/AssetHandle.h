#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <exception>
#include <stdexcept>
#include <typeinfo>

namespace Corvel {

/// An asset that is not in the catalogue, could not be made, or is not of the type asked for.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class AssetStatus { None, Succeeded, Failed };

class AssetLoad;

/// A share in the load of one asset, whatever its type. Each copy counts, and the catalogue lets the asset go with the
/// last one. The default handle is invalid, and counts as done.
class AnyAssetHandle {
public:
    AnyAssetHandle() = default;

    bool IsValid() const { return static_cast<bool>(_load); }
    bool IsDone() const;
    AssetStatus Status() const;
    /// Empty unless the load failed.
    std::exception_ptr Failure() const;
    /// Runs when the load is done, either way, or at once.
    void OnCompleted(Action callback) const;
    /// Gives up this share, as destroying the handle does.
    void Release() { _load.Reset(); }

protected:
    using TypeTest = bool (*)(const Object*);

    template <class T>
    static bool IsA(const Object* object) {
        return dynamic_cast<const T*>(object) != nullptr;
    }

    AnyAssetHandle(Ref<AssetLoad> load, TypeTest accepts);

    Ref<Object> Loaded() const;
    void CompleteNow() const;
    Task<> SucceedsAsync(CancellationToken token) const;

private:
    Ref<AssetLoad> _load;
    TypeTest _accepts = nullptr;
};

/// A share in an asset of type `T`.
template <class T>
class AssetHandle : public AnyAssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(Ref<AssetLoad> load) : AnyAssetHandle(std::move(load), &IsA<T>) {}

    /// Empty until the load has succeeded.
    Ref<T> Result() const { return Loaded().template As<T>(); }

    /// Finishes the load inside this call. Empty if it failed.
    Ref<T> WaitForCompletion() const {
        CompleteNow();
        return Result();
    }

    /// Throws the load's failure. Cancelling ends the wait at once, and the load runs on.
    Task<Ref<T>> WaitAsync(CancellationToken token = {}) const { return ResultAsync(*this, std::move(token)); }

private:
    static Task<Ref<T>> ResultAsync(AssetHandle handle, CancellationToken token) {
        co_await handle.SucceedsAsync(std::move(token));
        co_return handle.Result();
    }
};

} // namespace Corvel
