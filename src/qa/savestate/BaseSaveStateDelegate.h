#pragma once

#include "engine/object/Object.h"
#include "qa/savestate/SaveStateSchema.h"
#include "qa/savestate/SaveStateValues.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvel {

using SaveStatePairs = std::vector<std::pair<std::string, std::string>>;
using SaveStateMap = std::map<std::string, std::string, std::less<>>;

/// What the save-state tool asks of one game domain.
class ISaveStateDelegate {
public:
    virtual ~ISaveStateDelegate() = default;

    virtual void Initialize(const std::vector<SaveStateSchema>& schemas) = 0;
    virtual void Dispose() = 0;
    /// Writes the test progression that the domain's schemas give for the state.
    virtual void ApplySaveState(SaveStateIds state) = 0;
    /// Each property's name and value text; nothing when there is no domain behind it.
    virtual std::optional<SaveStatePairs> BuildCurrentSaveState() = 0;
    /// Writes back the named properties, as a backup took them.
    virtual void ResetToValue(const SaveStateMap& state) = 0;
};

/// One game domain's stored values, named as save-state properties in the order that they are declared. A domain whose
/// keys are only known from the save tracks them by prefix, and goes on tracking the keys written while it lives.
class BaseSaveStateDelegate : public Object, public ISaveStateDelegate {
public:
    void Initialize(const std::vector<SaveStateSchema>& schemas) override;
    void Dispose() override;
    virtual void OnKeySaved(const std::string& key);
    void ApplySaveState(SaveStateIds state) override;
    std::optional<SaveStatePairs> BuildCurrentSaveState() override;
    void ResetToValue(const SaveStateMap& state) override;

    const ISaveStateValue* FindProperty(std::string_view name) const;

protected:
    template <class T>
    T& Property(std::string name, std::string key) {
        return static_cast<T&>(Add(std::move(name), std::make_unique<T>(std::move(key))));
    }

    template <class T>
    DictionarySaveStateValue<T>& Dictionary(std::string name) {
        return static_cast<DictionarySaveStateValue<T>&>(
            Add(std::move(name), std::make_unique<DictionarySaveStateValue<T>>()));
    }

    /// Every stored key that begins with `prefix`, and not with `except`, belongs to the dictionary.
    void TrackPrefix(DictionarySaveStateValueBase& dictionary, std::string prefix, std::string except = {});

private:
    struct PrefixRule {
        DictionarySaveStateValueBase* Dictionary;
        std::string Prefix;
        std::string Except;
    };

    ISaveStateValue& Add(std::string name, std::unique_ptr<ISaveStateValue> value);
    void TrackIfMatching(const std::string& key);

    std::vector<std::pair<std::string, std::unique_ptr<ISaveStateValue>>> _properties;
    std::vector<PrefixRule> _prefixRules;
    std::vector<SaveStateSchema> _schemas;
    bool _isListening = false;
};

} // namespace Corvel
