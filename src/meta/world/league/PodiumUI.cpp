/*
 * Fills the podium's slots and raises them. A screen calls SetupAll to hand out the players,
 * WarmUp to hide the figures, then RevealAll to load the characters and start the rise. Setup
 * stores the player that LoadModel and SkinOfPlayer read later, so it has to come first.
 */
#include "meta/world/league/PodiumUI.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "meta/levelend/country/SkinDisplayView.h"
#include "meta/world/ProfileController.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/player/SkinInfo.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

constexpr float HiddenScale = 0.5f;

} // namespace

void PodiumUI::WarmUp() {
    // A rise still under way would go on moving the figure away from the hidden pose set here.
    _reveal.Kill();
    _figure->SetAnchoredPosition({0.f, -DropDistance});
    _figure->Owner().SetLocalScale(HiddenScale);
    // The character shrinks with the slot's alpha, and its shadow with it.
    _figureGroup->SetAlpha(0.f);
}

void PodiumUI::Release() {
    WarmUp();
    _character->Clear();
}

void PodiumUI::Setup(const std::optional<Backend::PlayerData>& playerData, bool isLocal,
                     const std::string& currencySprite, bool scaleCurrency) {
    _player = playerData;
    _isLocal = isLocal;
    // The character is not touched here: it goes when LoadModel or the reveal finds no skin.
    if (!_player) {
        _name->SetText("");
        _score->SetText("");
        return;
    }
    const auto profile = ServiceController::TryGet<ProfileController>();
    const bool useLocalName = isLocal && profile;
    // The local profile's name wins over the one on the board. Other players without a display
    // name are shown by their id.
    _name->SetText(useLocalName ? profile->GetPlayerName() : _player->DisplayName.value_or(_player->Id));
    const std::string sprite = fmt::format("<sprite name={}>", currencySprite);
    // With 1200 points the text is the number, a space and the sprite tag, which a scaled unit
    // wraps in a size tag of 130%.
    _score->SetText(
        fmt::format("{} {}", _player->Points,
                    scaleCurrency ? fmt::format("<size={}%>{}</size>", ScaledSpritePercent, sprite) : sprite));
}

Handle<SkinModel> PodiumUI::SkinOfPlayer() const {
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!_player || !skins) {
        return {};
    }
    if (_isLocal) {
        return skins->GetCurrentSkin();
    }
    const std::optional<SkinInfo> avatar = SkinInfo::TryGet(_player->AvatarId);
    const Handle<SkinModel> skin = avatar ? skins->TryGetSkinById(avatar->skinId) : Handle<SkinModel>();
    // An avatar that cannot be read, or whose skin is not found, falls back to the cube, so that
    // the step does not stay bare.
    return skin ? skin : skins->TryGetSkinById(SkinController::CubeSkin());
}

Task<Handle<SkinModel>> PodiumUI::LoadModel(CancellationToken token) {
    token.ThrowIfCancelled();
    const Handle<SkinModel> skin = SkinOfPlayer();
    if (!skin) {
        _character->Clear();
        co_return Handle<SkinModel>();
    }
    std::optional<std::string> outfit;
    if (!_isLocal) {
        const std::optional<SkinInfo> avatar = SkinInfo::TryGet(_player->AvatarId);
        // The outfit belongs to the avatar's own skin. If the cube stands in for that skin, the
        // outfit is left empty rather than put on the wrong character. For the local player no
        // outfit is passed at all.
        outfit = avatar && avatar->skinId == skin->Id() ? avatar->outfitId : std::string();
    }
    co_await _character->SetSkin(skin, SkinShowMode::Immediate, SkinLODType::High, std::move(outfit));
    // SetSkin is not given the token, so a cancellation during the load is noticed here.
    token.ThrowIfCancelled();
    co_return _character->HasSkin() ? skin : Handle<SkinModel>();
}

void PodiumUI::Reveal(Handle<SkinModel> skinConfig, float delay, CancellationToken token) {
    RevealAsync(std::move(skinConfig), delay, std::move(token)).Forget();
}

Task<> PodiumUI::RevealAsync(Handle<SkinModel> skinConfig, float delay, CancellationToken token) {
    if (!skinConfig) {
        _character->Clear();
    }
    co_await Delay(delay, token);
    // Two reveals may have waited side by side; the later one stops the earlier tween, so that
    // they do not pull at the same figure.
    _reveal.Kill();
    // The three parts start together, but the fade takes 0.27 of the 0.45 seconds, so the figure
    // is fully visible while it still settles.
    _reveal = Tween::Sequence()
                  .Join(Tween::AnchoredMoveY(*_figure, 0.f, RevealSeconds).Ease(Ease::OutBack))
                  .Join(Tween::Scale(_figure->Owner(), 1.f, RevealSeconds).Ease(Ease::OutBack))
                  .Join(Tween::Fade(*_figureGroup, 1.f, RevealSeconds * 0.6f));
}

void PodiumUI::SetupAll(const Slots& slots, const Backend::LeaderboardData& view, const std::string& localId,
                        const std::string& currencySprite, bool scaleCurrency) {
    for (std::size_t place = 0; place < slots.size(); ++place) {
        std::optional<Backend::PlayerData> player;
        // A board with fewer than three players leaves the remaining slots empty, which also
        // clears what they showed before.
        if (place < view.TopPlayers.size()) {
            player = view.TopPlayers[place];
        }
        const bool isLocal = player && !localId.empty() && player->Id == localId;
        slots[place]->Setup(player, isLocal, currencySprite, scaleCurrency);
    }
}

// The slots are taken by value, as the coroutine outlives the call and needs them after each wait.
Task<> PodiumUI::RevealAll(Slots slots, float step, CancellationToken token) {
    std::array<Task<Handle<SkinModel>>, 3> loads{slots[0]->LoadModel(token), slots[1]->LoadModel(token),
                                                 slots[2]->LoadModel(token)};
    std::array<Handle<SkinModel>, 3> models;
    for (std::size_t place = 0; place < slots.size(); ++place) {
        models[place] = co_await std::move(loads[place]);
        if (slots[place]->HasPlayer() && !models[place]) {
            VandorLogger::LogError("Podium models loading failed", LogCategory::Player);
            co_return;
        }
    }
    // With a step of 0.3 the third place rises at 0, the second at 0.3 and the first at 0.6
    // seconds. An empty slot uses up no time: without a third player the second rises at 0 and the
    // first at 0.3.
    float delay = 0.f;
    for (const std::size_t place : {std::size_t{2}, std::size_t{1}}) {
        if (slots[place]->HasPlayer()) {
            slots[place]->Reveal(models[place], delay, token);
            delay += step;
        }
    }
    slots[0]->Reveal(models[0], delay, token);
}

void PodiumUI::OnDispose() {
    _reveal.Kill();
}

} // namespace Corvel
