#include "online/lobby/PlayerAvatar.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/kit/Kit.h"
#include "ui/sprites/AsyncImage.h"

namespace Corvel {

using namespace Kit;

Ref<PlayerAvatar> PlayerAvatar::Build(Node& parent, float size) {
    Draft root(parent, "Avatar");
    auto& view = Place(root).Size(size).Add<PlayerAvatar>();
    view._backdrop = Disc(root, Theme::Tray, size);
    Disc(root, Colors::White, size * 0.86f).On(Anchor::Center);
    view._face = Icon(root, {}, size * 0.78f).On(Anchor::Center, 0.f, -size * 0.03f).Add<AsyncImage>();
    view._face->Owner().SetActive(false);
    return root.Wake(view);
}

void PlayerAvatar::Initialize(const std::string& skinId, const std::string& outfitId, bool useAlternateColor) {
    if (_isInitialized && skinId == _skinId && outfitId == _outfitId) {
        return;
    }
    _isInitialized = true;
    _skinId = skinId;
    _outfitId = outfitId;
    _backdrop->SetColor(useAlternateColor ? Theme::Gold : Theme::Tray);
    const auto skins = ServiceController::TryGet<SkinController>();
    const Handle<SkinModel> skin = skins && !skinId.empty() ? skins->TryGetSkinById(skinId) : nullptr;
    _face->Owner().SetActive(static_cast<bool>(skin));
    if (skin) {
        _face->SetSprite(skin->Icon());
    }
}

} // namespace Corvel
