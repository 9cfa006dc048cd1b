#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Corvel {

class MeshRenderer;
class SkinModel;
class SkinViewConfig;

/// A sample of how one skin looks in play: its character on a patch of zone.
class ZoneTemplateUpdater final : public Component {
public:
    ZoneTemplateUpdater(Handle<MeshRenderer> zone, Handle<Node> characterPos)
        : _zone(std::move(zone)), _characterPos(std::move(characterPos)) {}

    void Initialize(Handle<SkinModel> skinModel, std::string outfitId);
    const Handle<SkinModel>& GetSkinModel() const { return _skinModel; }
    void SetSkinModel(Handle<SkinModel> skinModel) { _skinModel = std::move(skinModel); }
    const std::string& OutfitId() const { return _outfitId; }

    /// For this patch only.
    void SetMaterialsStencilRef(int stencilRef);
    /// Replaces the character.
    void SpawnCharacter(const SkinViewConfig& config);

private:
    Handle<MeshRenderer> _zone;
    Handle<Node> _characterPos;
    Handle<Node> _character;
    Handle<SkinModel> _skinModel;
    std::string _outfitId;
};

} // namespace Corvel
