#pragma once

#include "engine/object/Object.h"

#include <memory>

namespace Corvel {

class AnyAssetsProvider;
struct AssetsProviderEntry;

/// One reference to a provider's asset, whatever its type. Copies are the same lease, which ends with `Dispose` or with
/// the last copy. The default lease is the empty one that a failed load answers.
class AnyAssetLease {
public:
    AnyAssetLease() = default;

    bool IsValid() const;
    void Dispose() const;

protected:
    Object* Leased() const;
    AnyAssetLease ShareAny() const;

private:
    friend class AnyAssetsProvider;
    struct State;

    /// Takes over a reference that the entry has already counted.
    AnyAssetLease(AnyAssetsProvider& provider, std::shared_ptr<AssetsProviderEntry> entry, Ref<Object> asset);

    std::shared_ptr<State> _state;
};

/// A lease of an asset of type `T`.
template <class T>
class AssetLease : public AnyAssetLease {
public:
    AssetLease() = default;
    explicit AssetLease(AnyAssetLease lease) : AnyAssetLease(std::move(lease)) {}

    static AssetLease Empty() { return {}; }

    /// Empty once the lease has ended.
    Ref<T> Asset() const { return static_cast<T*>(Leased()); }
    /// A further lease of the same asset, which ends on its own.
    AssetLease Share() const { return AssetLease(ShareAny()); }
};

} // namespace Corvel
