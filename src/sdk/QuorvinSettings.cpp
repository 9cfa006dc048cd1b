#include "sdk/QuorvinSettings.h"

#include "sdk/core/services/SettingsAsset.h"

namespace Corvel::Sdk {

QuorvinSettings& QuorvinSettings::Get() {
    return SettingsAsset<QuorvinSettings>::LoadOrDefault();
}

} // namespace Corvel::Sdk
