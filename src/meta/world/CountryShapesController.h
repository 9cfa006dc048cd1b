#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/math/Color.h"
#include "engine/object/Event.h"

namespace Corvel {

class LineRenderer;
class PlaygroundView;
class WorldController;

/// Keeps the arena in the shape of the country being played, and draws the line of its coast.
class CountryShapesController final : public AsyncBehaviour, public IService {
public:
    static constexpr float BaseLineWidth = 0.45f;

    static Ref<CountryShapesController> Build(Node& parent);

    /// After every `RebuildCountryShape`, whether or not it built.
    Event<> Rebuild;

    /// The next rebuild outside a match lets the bots live.
    bool PreserveBotsOnNextHomeRebuild = false;

    void OnServiceInitialize() override;

    void OnStartGame();
    /// Unless it is forced, only when the arena is no longer the one to play. Answers whether it built.
    bool RebuildCountryShape(bool force = false);
    /// A forced rebuild, when the controller runs.
    static void ForceRebuild();
    void RefreshMinimapForAutoRun() const { RefreshMinimap(); }

    void SetLineWidthMultiplier(float width);
    /// A clear colour restores the line's own.
    void ApplyColorToLine(Color color);

    static void SetLayer(Node& node, int layer, bool includeChildren);

private:
    Task<> BuildFirstArena(CancellationToken token);
    void OnArenaChanged();
    void DrawOutline();
    void RefreshMinimap() const;
    std::string ShapeSignature() const;

    CachedService<PlaygroundView> _playground;
    CachedService<WorldController> _world;
    Handle<LineRenderer> _line;
    std::string _builtSignature;
};

} // namespace Corvel
