#include "meta/offers/UpdateAvailableController.h"

#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "engine/platform/Links.h"
#include "engine/runtime/Application.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/offers/UpdateAvailablePopupConfig.h"
#include "ui/widgets/ModalDialog.h"
#include "utils/versioning/VersionData.h"

namespace Corvel {

namespace {

void OpenStorePage() {
    if (!Links::Open(FeatureManager::Configuration().UpdateAvailablePopup.Config().StoreLink)) {
        VandorLogger::LogWarning("The page of the update could not be opened");
    }
}

} // namespace

bool UpdateAvailableController::ShouldShowPopup() const {
    const auto& feature = FeatureManager::Configuration().UpdateAvailablePopup;
    std::string required = VandorStorage::GetString(MinVersionOverrideKey);
    if (required.empty() && feature.IsEnabled()) {
        required = feature.Config().MinVersion;
    }
    VersionData current;
    VersionData minimum;
    return VersionParser::TryParse(Application::Version, current) && VersionParser::TryParse(required, minimum) &&
           current < minimum;
}

Task<> UpdateAvailableController::ShowPopup() {
    ModalDialog::Show({.Title = Localization::Translate("Update/Title"),
                       .Message = Localization::Translate("Update/Message"),
                       .Art = "rocket",
                       .Choices = {{"Update", Localization::Translate("Update/Button"), OpenStorePage, true}}});
    co_return;
}

} // namespace Corvel
