/*
 * Puts the stored profile picture on screen when the view is enabled, and again after a dropped
 * file has been accepted. The profile controller keeps the picture, and the view reads it back
 * from there.
 */
#include "meta/world/WorldPlayerProfileView.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/Image.h"
#include "engine/input/Input.h"
#include "engine/text/Localization.h"
#include "meta/world/ProfileController.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {

namespace {

void ShowToast(std::string_view term) {
    ServiceController::Get<ToastController>()->Show(Localization::Translate(term));
}

} // namespace

void WorldPlayerProfileView::OnUpdatePlayerPicPressed() const {
    ShowToast("World/DropPicture");
}

void WorldPlayerProfileView::SetPlayerPictureImage(const Ref<Sprite>& sprite) {
    _picture->SetSprite(sprite);
}

void WorldPlayerProfileView::OnEnable() {
    SetPlayerPictureImage(_profile->GetUserProfilePicture());
}

void WorldPlayerProfileView::OnUpdate() {
    if (Input::DroppedFiles().empty()) {
        return;
    }
    // Of several files dropped together, the first alone is tried. If it is refused, the picture
    // on screen stays.
    if (_profile->SetUserPictureFromFile(Input::DroppedFiles().front())) {
        SetPlayerPictureImage(_profile->GetUserProfilePicture());
    } else {
        ShowToast("World/NotAPicture");
    }
}

} // namespace Corvel
