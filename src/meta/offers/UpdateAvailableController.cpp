#include "meta/offers/UpdateAvailableController.h"

#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "engine/platform/Links.h"
#include "engine/runtime/Application.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/offers/UpdateAvailablePopupConfig.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/widgets/ModalDialog.h"
#include "utils/versioning/VersionData.h"

namespace Corvel {

namespace {

void OpenStorePage(int clickNumber) {
    TrackingParameters parameters{{"app_version", Application::Version}};
    if (clickNumber > 1) {
        parameters["click_number"] = clickNumber;
    }
    TrackingHelper::TrackClick(clickNumber > 1 ? "update_button_repeat" : "update_button_first", /*isRv=*/false,
                               parameters);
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
    TrackingHelper::TrackShow("update_available_popup", {{"app_version", Application::Version}});
    const Action onUpdate = [clicks = std::make_shared<int>(0)] { OpenStorePage(++*clicks); };
    ModalDialog::Show({.Title = Localization::Translate("Update/Title"),
                       .Message = Localization::Translate("Update/Message"),
                       .Art = "rocket",
                       .Choices = {{"Update", Localization::Translate("Update/Button"), onUpdate, true}}});
    co_return;
}

} // namespace Corvel
