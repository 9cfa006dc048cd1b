/*
 * Builds a row that shows a player's name beside their picture, fills it from a player model, and
 * brings it in with a fade while it grows. Build comes first, as SetPlayer and Show use the
 * handles that it stores.
 */
#include "meta/home/revive/RevivePopupPlayerView.h"

#include "economy/display/RewardView.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "meta/world/WorldV3PlayerModel.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float FadeSeconds = 0.15f;
constexpr float GrowSeconds = 0.3f;
constexpr float PictureSize = 84.f;

} // namespace

Ref<RevivePopupPlayerView> RevivePopupPlayerView::Build(Node& parent) {
    const auto row = Row(parent, 18.f).Named("Killer");
    auto& view = row.Add<RevivePopupPlayerView>();
    view._canvasGroup = row.Add<CanvasGroup>();
    Text(row, "Revive/KilledBy", 44.f).Tint(Theme::SoftInk);
    // Half the disc's size as the clip radius, 84 / 2 = 42, cuts the picture to a circle.
    view._playerPic = Icon(Disc(row, Theme::Tray, PictureSize).Clip(PictureSize / 2.f), {}).Fill();
    view._playerName = Text(row).Named("Name");
    // Markup typed into a player's name stays plain characters.
    view._playerName->SetRichText(false);
    return view;
}

void RevivePopupPlayerView::SetPlayer(const WorldV3PlayerModel& player) const {
    _playerName->SetText(player.playerName);
    _playerPic->SetSprite(player.profilePicture);
}

void RevivePopupPlayerView::Show() const {
    Tween::Fade(*_canvasGroup, 1.f, FadeSeconds).From(0.f).Unscaled();
    Tween::Scale(Owner(), 1.f, GrowSeconds).From(0.f).Ease(Ease::OutBack).Unscaled();
}

} // namespace Corvel
