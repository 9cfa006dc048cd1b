#pragma once

#include "core/services/IService.h"
#include "engine/math/Color.h"
#include "engine/object/Object.h"
#include "engine/scene/Node.h"

namespace Corvel {

class MeshRenderer;
enum class MinimapRendererObject { CountryUnderline, Playground, Item, Country, Zone };
struct Bounds;

enum class MinimapUpdatePriority { NextFrame, Batched };

/// Draws the arena and the players into the minimap.
// TODO(gameplay/hud): everything but what the match calls
class MinimapController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void Enable() {}
    void Disable() {}
    void RenderMinimapImmediate() {}
    void SetPlayerTransform(Handle<Node>) {}
    void AddEnemy(Node& /*actor*/, Color) {}
    void RemoveEnemy(Node& /*actor*/) {}
    void TryUpdateEnemy(Node& /*actor*/, Color) {}
    void RenderMinimapOnNextFrame(MinimapUpdatePriority) {}
    void RenderMinimapForZone(const Bounds&) {}
    void AddRenderer(const Handle<MeshRenderer>&, MinimapRendererObject) {}
    void RemoveRenderer(const Handle<MeshRenderer>&, MinimapRendererObject) {}
};

} // namespace Corvel
