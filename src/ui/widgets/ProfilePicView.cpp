/*
 * Draws a round picture with a placeholder icon and a plus badge, then swaps in the player's
 * picture once the profile has one. The profile service is looked up at start, and its update
 * event carries later changes.
 */
#include "ui/widgets/ProfilePicView.h"

#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "meta/world/ProfileController.h"
#include "ui/kit/Kit.h"

namespace Corvel {

Ref<ProfilePicView> ProfilePicView::Build(Node& parent, float size) {
    using namespace Kit;
    // At the default size of 160 the rim is 8, the plus disc 60.8 and its sign 38.4.
    const float rim = size * 0.05f;
    Draft root(parent, "ProfilePicture");
    auto& view = Place(root).Size(size).Add<ProfilePicView>();
    const auto window =
        Box(Disc(root, Colors::White, size), Tones::Locked.face, RoundedBox::Round).Fill(rim).Clip(size / 2.f);
    view._playerPic = Icon(window, "person").Fill();

    const auto plus = Disc(root, Tones::Go.face, size * 0.38f).Named("Plus").At(Anchor::BottomRight, -rim, -rim);
    Icon(plus, "plus", size * 0.24f);
    view._plus = plus;
    return root.Wake(view);
}

Task<> ProfilePicView::Connect() {
    if (!ServiceController::IsRegistered<ProfileController>()) {
        // One frame's grace for a service registered after this view; without it the placeholder
        // stays.
        co_await Wait::NextFrame();
    }
    const auto profile = ServiceController::TryGet<ProfileController>();
    if (!profile) {
        co_return;
    }
    profile->UserProfilePictureUpdate.Subscribe(this, &ProfilePicView::ShowOwnPicture);
    // The event tells only of later changes, so a picture already there is shown here.
    if (profile->HasUserProfilePicture()) {
        ShowOwnPicture(profile->GetUserProfilePicture());
    }
}

void ProfilePicView::ShowOwnPicture(const Ref<Sprite>& picture) {
    _playerPic->SetSprite(picture);
    _plus->SetActive(false);
}

} // namespace Corvel
