#pragma once

#include "engine/object/Object.h"
#include "powers/core/PowerSettings.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace Corvel {

class Json;

/// An entry of the powers configuration.
class IPowerConfig {
public:
    virtual ~IPowerConfig() = default;

    virtual PowerType GetType() const = 0;
    virtual void Register() = 0;
    /// Reads in place. The shipped files are read strictly, to catch typos.
    virtual void Populate(const Json& json, bool rejectUnknownKeys) = 0;
};

/// The settings of every rank and the view of each power type that can be built. Loading it registers them, by
/// type, for the whole process; the first registration of a type wins. Each entry is read from its own file,
/// config/powers/{entry}.json, and the remote configuration may replace the rank lists.
class PowersConfiguration final : public Object {
public:
    static constexpr const char* AssetKey = "PowersConfiguration";

    /// The asset as shipped: every entry whose power class is registered, read from its file.
    static Ref<PowersConfiguration> LoadShipped();
    /// Adds an entry for each power type that no hero carries, read from config/powers/{type}.json, for testers to
    /// give through the debug menu. Registers them; a type that already has an entry keeps it.
    void AddUncarriedEntries();

    /// Forgets every registration. The game's soft restart calls it.
    static void ResetPowerConfigs();
    static void AddPowerSettingsConfig(PowerType type, std::shared_ptr<PowerSettingsConfigBase> config);
    static void AddPowerViewConfig(PowerType type, std::shared_ptr<const PowerViewConfigBase> view);
    static std::shared_ptr<const PowerSettingsBase> FindSettings(PowerType type, int rank);
    static std::shared_ptr<const PowerViewConfigBase> FindView(PowerType type);

    /// Registers this asset's entries afresh.
    void RebuildPowerConfigs();
    /// Replaces the rank lists from a text keyed by entry name, as {"Sprinter": {"Settings": {"Ranks": [...]}}}.
    /// An entry that the text leaves out has no ranks afterwards.
    void InitializeFromJson(std::string_view json);

    /// These log the type that they miss, and answer null.
    const PowerSettingsConfigBase* GetPowerConfig(PowerType type) const;
    const PowerSettingsBase* GetSettings(PowerType type, int rank) const;
    const PowerViewConfigBase* GetView(PowerType type) const;
    template <class T>
    const T* GetView(PowerType type) const {
        return dynamic_cast<const T*>(GetView(type));
    }

    /// The entry names of the configured types, in the asset's order.
    static std::span<const std::pair<std::string_view, PowerType>> EntryNames();
    /// Adds an entry, as loading does for each file.
    void AddEntry(std::string_view name, std::shared_ptr<IPowerConfig> entry);

private:
    struct Entry {
        std::string Name;
        std::shared_ptr<IPowerConfig> Config;
    };

    void RegisterPowerConfigs();
    bool HasEntry(PowerType type) const;
    /// Reads an entry from config/powers/{name}.json and adds it; false, with the fault logged, when it is unreadable.
    bool LoadEntry(std::string_view name, PowerType type);

    std::vector<Entry> _entries;
};

} // namespace Corvel
