#pragma once

#include "engine/data/Fields.h"
#include "qa/savestate/BaseSaveStateDelegate.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// Makes a delegate from the name of its class.
class SaveStateDelegateTypeMap {
public:
    using Factory = Ref<BaseSaveStateDelegate> (*)();

    static const std::map<std::string, Factory, std::less<>>& Map();
    /// Nothing for an empty id and for one that names no delegate.
    static Factory Resolve(std::string_view id);
};

/// A domain as the configuration lists it: which delegate, and its test progressions. It forwards to the delegate
/// that it makes, and does nothing while it has none.
class SaveStateDelegateAsset final : public ISaveStateDelegate {
public:
    SaveStateDelegateAsset() = default;
    SaveStateDelegateAsset(std::string delegateId, std::vector<SaveStateSchema> schemas)
        : _delegateId(std::move(delegateId)), _schemas(std::move(schemas)) {}

    const std::string& DelegateId() const { return _delegateId; }
    const Ref<BaseSaveStateDelegate>& Delegate() const { return _delegate; }

    /// Uses its own schemas, whatever it is given.
    void Initialize(const std::vector<SaveStateSchema>& schemas) override;
    void Dispose() override;
    void ApplySaveState(SaveStateIds state) override;
    std::optional<SaveStatePairs> BuildCurrentSaveState() override;
    void ResetToValue(const SaveStateMap& state) override;

private:
    std::string _delegateId;
    std::vector<SaveStateSchema> _schemas;
    Ref<BaseSaveStateDelegate> _delegate;
};

/// One domain as assets/config/save-states.json lists it.
struct SaveStateDelegateAssetData {
    std::string DelegateId;
    std::vector<SaveStateSchema> Schemas;

    CORVEL_FIELDS(DelegateId, Schemas)
};

struct SaveStateDelegateProviderData {
    std::vector<SaveStateDelegateAssetData> Delegates;

    CORVEL_FIELDS(Delegates)
};

/// The domains that the save-state tool swaps, in order.
class SaveStateDelegateProvider {
public:
    static SaveStateDelegateProvider Shipped();
    explicit SaveStateDelegateProvider(const SaveStateDelegateProviderData& data);

    std::vector<std::shared_ptr<SaveStateDelegateAsset>> Delegates;

    /// The same, as the tool sees them.
    std::vector<std::shared_ptr<ISaveStateDelegate>> SaveStateDelegates() const;
};

} // namespace Corvel
