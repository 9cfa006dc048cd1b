/*
 * Passes its skin and outfit id on to samples, which merely store them; the skin is sent again on
 * every update, the outfit id only through UpdateOutfit.
 */
#include "skins/preview/ZoneTemplatePair.h"

#include "skins/model/SkinModel.h"
#include "skins/outfits/SkinOutfitData.h"
#include "skins/preview/ZoneTemplateUpdater.h"

namespace Corvel {

ZoneTemplatePair::ZoneTemplatePair(Handle<SkinModel> skinModel, std::vector<Handle<ZoneTemplateUpdater>> templates,
                                   std::string outfitId)
    : _skinModel(std::move(skinModel)), _templates(std::move(templates)), _outfitId(std::move(outfitId)) {}

std::vector<std::string> ZoneTemplatePair::GetOutfitIds() const {
    std::vector<std::string> ids;
    // Without a skin the list comes back empty.
    if (_skinModel) {
        for (const Ref<SkinOutfitData>& outfit : _skinModel->SkinOutfits()) {
            ids.push_back(outfit->Id);
        }
    }
    return ids;
}

void ZoneTemplatePair::UpdateOutfit() {
    for (const Handle<ZoneTemplateUpdater>& sample : _templates) {
        sample->Initialize(_skinModel, _outfitId);
    }
}

void ZoneTemplatePair::UpdateSkinModel() {
    // Cleared before the call, because UpdateOutfit sends whatever `_outfitId` holds. The skin
    // itself stays the same.
    _outfitId.clear();
    UpdateOutfit();
}

void ZoneTemplatePair::OnUpdate() {
    for (const Handle<ZoneTemplateUpdater>& sample : _templates) {
        sample->SetSkinModel(_skinModel);
    }
}

} // namespace Corvel
