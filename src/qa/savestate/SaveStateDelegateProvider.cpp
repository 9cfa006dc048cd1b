/*
 * Turns the configured list of domains into delegates that the save-state tool can call. The
 * provider wraps each configured entry in an asset, and the asset looks its id up in the type map
 * and makes the real delegate when it is initialized. From then on the asset passes calls through
 * to it. Until then, or when the id is unknown, the calls have no effect and a backup request
 * yields nothing.
 */
#include "qa/savestate/SaveStateDelegateProvider.h"

#include "engine/data/JsonSerializer.h"
#include "qa/savestate/SaveStateDelegates.h"

namespace Corvel {
namespace {

// Gives each delegate class a function of the same signature, returning the base type, so that the
// map can hold them as plain pointers.
template <class T>
Ref<BaseSaveStateDelegate> Make() {
    return MakeRef<T>();
}

} // namespace

// Built on the first call and shared afterwards. The names are matched against the ids in the
// configuration and also serve as keys in stored backups, so renaming one here means changing the
// configuration, and an older backup no longer matches.
const std::map<std::string, SaveStateDelegateTypeMap::Factory, std::less<>>& SaveStateDelegateTypeMap::Map() {
    static const std::map<std::string, Factory, std::less<>> map{
        {"AchievementsSaveStateDelegate", &Make<AchievementsSaveStateDelegate>},
        {"CharactersSaveStateDelegate", &Make<CharactersSaveStateDelegate>},
        {"CurrencySaveStateDelegate", &Make<CurrencySaveStateDelegate>},
        {"EventsSaveStateDelegate", &Make<EventsSaveStateDelegate>},
        {"FirstWeekSaveStateDelegate", &Make<FirstWeekSaveStateDelegate>},
        {"JourneySaveStateDelegate", &Make<JourneySaveStateDelegate>},
        {"MissionsV2SaveStateDelegate", &Make<MissionsV2SaveStateDelegate>},
        {"MultiplayerSaveStateDelegate", &Make<MultiplayerSaveStateDelegate>},
        {"PlayerSaveStateDelegate", &Make<PlayerSaveStateDelegate>},
        {"RedeemableCodesSaveStateDelegate", &Make<RedeemableCodesSaveStateDelegate>},
        {"SkinsSaveStateDelegate", &Make<SkinsSaveStateDelegate>},
        {"StatisticsSaveStateDelegate", &Make<StatisticsSaveStateDelegate>},
        {"WorldLeagueSaveStateDelegate", &Make<WorldLeagueSaveStateDelegate>},
        {"WorldSaveStateDelegate", &Make<WorldSaveStateDelegate>},
    };
    return map;
}

SaveStateDelegateTypeMap::Factory SaveStateDelegateTypeMap::Resolve(std::string_view id) {
    // The map's transparent comparison lets the string_view be looked up without making a string.
    const auto found = id.empty() ? Map().end() : Map().find(id);
    return found != Map().end() ? found->second : nullptr;
}

void SaveStateDelegateAsset::Initialize(const std::vector<SaveStateSchema>&) {
    const SaveStateDelegateTypeMap::Factory make = SaveStateDelegateTypeMap::Resolve(_delegateId);
    // An unknown id is skipped without a log entry, and the asset stays inert.
    if (make == nullptr) {
        return;
    }
    // Each call makes a fresh delegate in place of the previous one;
    // SaveStateController::Initialize guards against a second call.
    _delegate = make();
    _delegate->Initialize(_schemas);
}

void SaveStateDelegateAsset::Dispose() {
    if (_delegate) {
        _delegate->Dispose();
    }
}

void SaveStateDelegateAsset::ApplySaveState(SaveStateIds state) {
    if (_delegate) {
        _delegate->ApplySaveState(state);
    }
}

std::optional<SaveStatePairs> SaveStateDelegateAsset::BuildCurrentSaveState() {
    return _delegate ? _delegate->BuildCurrentSaveState() : std::nullopt;
}

void SaveStateDelegateAsset::ResetToValue(const SaveStateMap& state) {
    if (_delegate) {
        _delegate->ResetToValue(state);
    }
}

SaveStateDelegateProvider SaveStateDelegateProvider::Shipped() {
    return SaveStateDelegateProvider(
        JsonSerializer::LoadAsset<SaveStateDelegateProviderData>("config/save-states.json"));
}

// Keeps the order of the configuration, which is the order in which domains are applied, backed up
// and restored. No delegate is made yet.
SaveStateDelegateProvider::SaveStateDelegateProvider(const SaveStateDelegateProviderData& data) {
    for (const SaveStateDelegateAssetData& asset : data.Delegates) {
        Delegates.push_back(std::make_shared<SaveStateDelegateAsset>(asset.DelegateId, asset.Schemas));
    }
}

// The vector is new on each call but points to the same assets, so a delegate made through one
// result is there in the next.
std::vector<std::shared_ptr<ISaveStateDelegate>> SaveStateDelegateProvider::SaveStateDelegates() const {
    return {Delegates.begin(), Delegates.end()};
}

} // namespace Corvel
