/*
 * Keeps one of a character's levels of detail and finds the renderer that draws it. `SetLOD`
 * destroys the rest, after which their entries stay in the list with dead handles, which the
 * lookups pass over. The current level's renderer is remembered between calls and looked up again
 * once it is gone or the level changes.
 */
#include "skins/view/SkinLODController.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"

namespace Corvel {

namespace {

Handle<MeshRenderer> RendererOf(const SkinLOD& level) {
    return level.LODSceneObject ? level.LODSceneObject->Get<MeshRenderer>() : nullptr;
}

} // namespace

SkinLODController::SkinLODController(SkinLODType defaultLODType, std::vector<SkinLOD> skinLODs,
                                     Handle<Node> rootSceneObject)
    : _currentLOD(defaultLODType), _skinLODs(std::move(skinLODs)), _rootSceneObject(std::move(rootSceneObject)) {}

Handle<MeshRenderer> SkinLODController::GetRenderer(SkinLODType type) const {
    // Levels and their renderers only go, so one found stays the answer while it lives.
    if (type == _currentLOD && _currentRenderer) {
        return _currentRenderer;
    }
    // The first level of that type with a living renderer wins. Null comes back if there is none,
    // as for `None` unless a level is listed under it.
    for (const SkinLOD& level : _skinLODs) {
        if (level.LODType != type) {
            continue;
        }
        if (Handle<MeshRenderer> renderer = RendererOf(level)) {
            if (type == _currentLOD) {
                _currentRenderer = renderer;
            }
            return renderer;
        }
    }
    return nullptr;
}

void SkinLODController::ReplaceMaterial(const Ref<Material>& from, const Ref<Material>& to) {
    // A null `from` would match renderers that have no material, and a null `to` would strip those
    // that have one.
    if (!from || !to) {
        return;
    }
    for (const SkinLOD& level : _skinLODs) {
        const Handle<MeshRenderer> renderer = RendererOf(level);
        if (renderer && renderer->GetMaterial() == from) {
            renderer->SetMaterial(to);
        }
    }
}

void SkinLODController::SetLOD(SkinLODType lodType) {
    _currentLOD = lodType;
    // Forgotten first, as it may belong to a level that is destroyed below.
    _currentRenderer = nullptr;
    for (const SkinLOD& level : _skinLODs) {
        if (level.LODType == lodType) {
            level.LODSceneObject->SetActive(true);
        } else {
            // At once, so that whoever now asks for the renderers finds only those that stay.
            DestroyImmediate(level.LODSceneObject);
        }
    }
    if (lodType == SkinLODType::Low) {
        Destroy(_rootSceneObject);
    }
}

} // namespace Corvel
