/*
 * Fills a leaderboard row, which may have shown another player before, from one player's data.
 * Setup sets the visibility, then either shows the skeleton and stops, when there is no
 * DisplayName, or passes the data on to the helpers for rank, name, avatar and highlight.
 */
#include "ui/leaderboard/GenericLeaderboardEntry.h"

#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Json.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "meta/world/ProfileController.h"
#include "online/lobby/PlayerAvatar.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/animations/UIScalingAnimation.h"
#include "ui/effects/UIShinePlayback.h"
#include "ui/kit/parts/Plate.h"

namespace Corvel {

namespace {

constexpr Kit::Tone OthersTone{Color::Hex(0xECFAFF), Color::Hex(0xB9C3E0)};
constexpr Kit::Tone OwnTone{Color::Hex(0xFEFB60), Kit::Tones::Reward.shade};
constexpr std::array Medals{"medal-gold", "medal-silver", "medal-bronze"};

/// An avatar is described as {"s": skin, "o": outfit}, or by the skin's id alone.
std::pair<std::string, std::string> SkinAndOutfitOf(const std::string& avatarId) {
    // Text that does not parse, or that holds no string under "s", is taken whole as the skin's
    // id: fox alone gives the skin fox and no outfit.
    const auto description = Json::TryParse(avatarId);
    if (!description || !(*description)["s"].IsString()) {
        return {avatarId, {}};
    }
    const Json& outfit = (*description)["o"];
    return {(*description)["s"].AsString(), outfit.IsString() ? outfit.AsString() : std::string()};
}

} // namespace

void GenericLeaderboardEntry::Setup(const Backend::PlayerData& data, bool visible, bool isSelf) {
    // This comes first, because the sorting, name, avatar and highlight below all read it.
    _isSelf = isSelf;
    SetContentVisible(visible);
    _skeleton->SetActive(!data.DisplayName);
    if (!data.DisplayName) {
        return;
    }
    ShowRank(data.PositionInRanking);
    _nameLabel->SetText(NameOf(data));
    _scoreLabel->SetText(std::to_string(data.Points));
    ShowAvatar(data.AvatarId);
    ShowHighlight();
}

void GenericLeaderboardEntry::SetContentVisible(bool visible) const {
    _canvasGroup->SetAlpha(visible ? 1.f : 0.f);
    _canvasGroup->SetBlocksRaycasts(visible);
    _canvasGroup->SetInteractable(visible);
    if (visible && _isSelf) {
        // The order is set before the override is switched on, so that the row does not sort by an
        // older value in between.
        _canvas->SetSortingOrder(RaisedSortingOrder());
    }
    _canvas->SetOverrideSorting(visible && _isSelf);
}

int GenericLeaderboardEntry::RaisedSortingOrder() const {
    // The walk starts at the parent, so the row's own canvas is not counted and repeated calls do
    // not raise it further. Nested canvases that inherit their sorting are passed over; a popup
    // that overrides it with 20 gives 21.
    for (const Node* node = Owner().Parent(); node != nullptr;) {
        const Canvas* canvas = Canvas::Above(*node);
        if (canvas == nullptr) {
            break;
        }
        if (canvas->IsRoot() || canvas->OverridesSorting()) {
            return canvas->SortingOrder() + 1;
        }
        node = canvas->Owner().Parent();
    }
    return 1;
}

void GenericLeaderboardEntry::SetTopOffset(float offset) const {
    // The top offset grows upwards, hence the minus: an offset of 40 lowers the edge by 40.
    _rootTransform->SetOffsetMax({_rootTransform->OffsetMax().x, -offset});
}

void GenericLeaderboardEntry::ShowRank(int position) const {
    // Place 3 takes the last medal and place 4 shows its number. Both parts are written each time,
    // so that nothing remains from the row's previous entry.
    const bool hasMedal = position >= 1 && position <= std::ssize(Medals);
    _medalImage->SetSprite(hasMedal ? Art::Get(Medals[position - 1]) : nullptr);
    _rankLabel->SetText(hasMedal ? "" : std::to_string(position));
}

std::string GenericLeaderboardEntry::NameOf(const Backend::PlayerData& data) const {
    // Setup has already returned when there is no DisplayName, so it can be read here. An empty
    // one gives the profile's name on the own row and the id on others.
    if (!data.DisplayName->empty()) {
        return *data.DisplayName;
    }
    return _isSelf ? ServiceController::Get<ProfileController>()->GetPlayerName() : data.Id;
}

void GenericLeaderboardEntry::ShowAvatar(const std::string& avatarId) const {
    const auto skins = ServiceController::TryGet<SkinController>();
    // The own row shows the skin worn now, whatever the data says; without the skin service it
    // falls back to the data.
    if (_isSelf && skins) {
        const Handle<SkinModel> skin = skins->GetCurrentSkin();
        _playerAvatar->Initialize(skin->Id(), skin->GetOutfitId());
        return;
    }
    // An unknown skin shows the default one, as the avatar does for any id.
    const auto [skinId, outfitId] = SkinAndOutfitOf(avatarId);
    _playerAvatar->Initialize(skinId.empty() ? SkinController::CubeSkin() : skinId, outfitId);
}

void GenericLeaderboardEntry::ShowHighlight() const {
    // Each part is set for other players too, which undoes the highlight when an own row is
    // reused.
    _background->SetTone(_isSelf ? OwnTone : OthersTone);
    _outlineLocalPlayer->SetActive(_isSelf);
    _rankHighlight->SetEnabled(_isSelf);
    UIShinePlayback::SetEnabled(_background->Owner(), _isSelf);
}

} // namespace Corvel
