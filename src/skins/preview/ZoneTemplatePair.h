#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Corvel {

class SkinModel;
class ZoneTemplateUpdater;

/// Feeds one skin, and perhaps one of its outfits, to a group of samples.
class ZoneTemplatePair final : public Component {
public:
    ZoneTemplatePair(Handle<SkinModel> skinModel, std::vector<Handle<ZoneTemplateUpdater>> templates,
                     std::string outfitId = {});

    std::vector<std::string> GetOutfitIds() const;
    void UpdateOutfit();
    /// Goes back to the skin's default look.
    void UpdateSkinModel();

private:
    void OnUpdate() override;

    Handle<SkinModel> _skinModel;
    std::vector<Handle<ZoneTemplateUpdater>> _templates;
    std::string _outfitId;
};

} // namespace Corvel
