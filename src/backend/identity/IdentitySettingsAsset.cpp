#include "backend/identity/IdentitySettingsAsset.h"

#include "sdk/core/services/SettingsAsset.h"

namespace Corvel::Backend {

IdentitySettingsAsset& IdentitySettingsAsset::Load() {
    return Sdk::SettingsAsset<IdentitySettingsAsset>::LoadOrDefault();
}

} // namespace Corvel::Backend
