#include "meta/offers/UpdateWall.h"

#include "core/logging/VandorLogger.h"
#include "engine/platform/Links.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/offers/UpdateAvailablePopupConfig.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/widgets/ModalDialog.h"

#include <memory>

namespace Corvel {
namespace {

struct Wall {
    Handle<ModalDialog> Dialog;
};

void TrackUpdateClick(int clickNumber) {
    TrackingParameters parameters{{"app_version", Application::Version}};
    if (clickNumber > 1) {
        parameters["click_number"] = clickNumber;
    }
    TrackingHelper::TrackClick(clickNumber > 1 ? "update_button_repeat" : "update_button_first", /*isRv=*/false,
                               parameters);
}

} // namespace

Handle<ModalDialog> UpdateWall::Show(const std::string& updateUrl) {
    Handle<ModalDialog>& wall = Engine::UntilShutdown<Wall>().Dialog;
    if (wall) {
        return wall;
    }
    TrackingHelper::TrackShow("update_available_popup", {{"app_version", Application::Version}});
    const Action onUpdate = [updateUrl, clicks = std::make_shared<int>(0)] {
        TrackUpdateClick(++*clicks);
        OpenUpdatePage(updateUrl);
    };
    wall = ModalDialog::Show({.Title = Localization::Translate("Update/Title"),
                              .Message = Localization::Translate("Update/Message"),
                              .Art = "rocket",
                              .Choices = {{"Update", Localization::Translate("Update/Button"), onUpdate,
                                           /*KeepsOpen=*/true}}});
    Node& node = wall->Owner();
    node.SetName(NodeName);
    // The scene that is active now may be the loading one, which goes as soon as the game has loaded.
    Scenes::KeepAcrossScenes(node);
    return wall;
}

void UpdateWall::OpenUpdatePage(const std::string& updateUrl) {
    std::string page = updateUrl;
    if (page.empty() && FeatureManager::Exists()) {
        page = FeatureManager::Configuration().UpdateAvailablePopup.Config().StoreLink;
    }
    if (page.empty() || !Links::Open(page)) {
        VandorLogger::LogWarning("The page of the update could not be opened");
    }
}

bool UpdateWall::IsUp() {
    return static_cast<bool>(Engine::UntilShutdown<Wall>().Dialog);
}

} // namespace Corvel
