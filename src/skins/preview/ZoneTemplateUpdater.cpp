/*
 * Stores the skin and outfit id for others to read, and separately builds a character from
 * whatever config it is handed.
 */
#include "skins/preview/ZoneTemplateUpdater.h"

#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"

namespace Corvel {

void ZoneTemplateUpdater::Initialize(Handle<SkinModel> skinModel, std::string outfitId) {
    _skinModel = std::move(skinModel);
    _outfitId = std::move(outfitId);
}

void ZoneTemplateUpdater::SetMaterialsStencilRef(int stencilRef) {
    _zone->Properties().SetInt("_StencilRef", stencilRef);
}

void ZoneTemplateUpdater::SpawnCharacter(const SkinViewConfig& config) {
    // The old character goes first, while `_character` still points to it.
    Destroy(_character);
    _character = config.Instantiate(*_characterPos)->Owner();
}

} // namespace Corvel
