#include "cloudsave/DataSavingSettingsAsset.h"

#include "sdk/core/services/SettingsAsset.h"

namespace Corvel {

DataSavingSettingsAsset& DataSavingSettingsAsset::Load() {
    return Sdk::SettingsAsset<DataSavingSettingsAsset>::LoadOrDefault();
}

} // namespace Corvel
