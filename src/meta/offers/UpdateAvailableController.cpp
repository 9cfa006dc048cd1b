/*
 * Compares the running version with the lowest one allowed, and puts up the update wall on
 * request. The two steps are separate: showing does not check the version again.
 */
#include "meta/offers/UpdateAvailableController.h"

#include "core/storage/VandorStorage.h"
#include "engine/runtime/Application.h"
#include "features/FeatureManager.h"
#include "meta/offers/UpdateAvailablePopupConfig.h"
#include "meta/offers/UpdateWall.h"
#include "utils/versioning/VersionData.h"

namespace Corvel {

bool UpdateAvailableController::ShouldShowPopup() const {
    const auto& feature = FeatureManager::Configuration().UpdateAvailablePopup;
    std::string required = VandorStorage::GetString(MinVersionOverrideKey);
    // A stored override counts even while the feature is off.
    if (required.empty() && feature.IsEnabled()) {
        required = feature.Config().MinVersion;
    }
    VersionData current;
    VersionData minimum;
    // Equal versions pass, and a version that does not parse on either side asks for nothing.
    return VersionParser::TryParse(Application::Version, current) && VersionParser::TryParse(required, minimum) &&
           current < minimum;
}

Task<> UpdateAvailableController::ShowPopup() {
    UpdateWall::Show({});
    co_return;
}

} // namespace Corvel
