#include "meta/world/league/PodiumUI.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "meta/world/ProfileController.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/player/SkinInfo.h"
#include "ui/sprites/AsyncImage.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

constexpr float HiddenScale = 0.5f;

std::string SkinIdOf(const std::string& avatarId) {
    const std::optional<SkinInfo> info = SkinInfo::TryGet(avatarId);
    return info ? info->skinId : avatarId;
}

} // namespace

void PodiumUI::WarmUp() {
    _reveal.Kill();
    _figure->SetAnchoredPosition({0.f, -DropDistance});
    _figure->Owner().SetLocalScale(HiddenScale);
    _figureGroup->SetAlpha(0.f);
    _shadow->SetActive(false);
}

void PodiumUI::Setup(const std::optional<Backend::PlayerData>& playerData, bool isLocal,
                     const std::string& currencySprite, bool /*scaleCurrency*/) {
    _player = playerData;
    _isLocal = isLocal;
    if (!_player) {
        _name->SetText("");
        _score->SetText("");
        return;
    }
    const auto profile = ServiceController::TryGet<ProfileController>();
    const bool useLocalName = isLocal && profile;
    _name->SetText(useLocalName ? profile->GetPlayerName() : _player->DisplayName.value_or(_player->Id));
    _score->SetText(fmt::format("{} <sprite name={}>", _player->Points, currencySprite));
}

Task<Handle<SkinModel>> PodiumUI::LoadModel(CancellationToken token) {
    token.ThrowIfCancelled();
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!_player || !skins) {
        co_return Handle<SkinModel>();
    }
    Handle<SkinModel> skin = _isLocal ? skins->GetCurrentSkin() : skins->TryGetSkinById(SkinIdOf(_player->AvatarId));
    co_return skin ? skin : skins->TryGetSkinById(SkinController::CubeSkin());
}

void PodiumUI::Reveal(Handle<SkinModel> skinConfig, float delay, CancellationToken token) {
    RevealAsync(std::move(skinConfig), delay, std::move(token)).Forget();
}

Task<> PodiumUI::RevealAsync(Handle<SkinModel> skinConfig, float delay, CancellationToken token) {
    if (skinConfig) {
        _character->SetSprite(skinConfig->Icon());
    }
    _character->Owner().SetActive(static_cast<bool>(skinConfig));
    co_await Delay(delay, token);
    _shadow->SetActive(static_cast<bool>(skinConfig));
    _reveal.Kill();
    _reveal = Tween::Sequence()
                  .Join(Tween::AnchoredMoveY(*_figure, 0.f, RevealSeconds).Ease(Ease::OutBack))
                  .Join(Tween::Scale(_figure->Owner(), 1.f, RevealSeconds).Ease(Ease::OutBack))
                  .Join(Tween::Fade(*_figureGroup, 1.f, RevealSeconds * 0.6f));
}

void PodiumUI::SetupAll(const Slots& slots, const Backend::LeaderboardData& view, const std::string& localId,
                        const std::string& currencySprite, bool scaleCurrency) {
    for (std::size_t place = 0; place < slots.size(); ++place) {
        std::optional<Backend::PlayerData> player;
        if (place < view.TopPlayers.size()) {
            player = view.TopPlayers[place];
        }
        const bool isLocal = player && !localId.empty() && player->Id == localId;
        slots[place]->Setup(player, isLocal, currencySprite, scaleCurrency);
    }
}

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
