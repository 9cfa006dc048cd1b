#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/math/Color.h"
#include "engine/object/Event.h"
#include "online/lockstep/math/FixedVector2.h"

#include <memory>
#include <vector>

namespace Corvel {
class IslandView;
class LineRenderer;
class MeshRenderer;
class PlaygroundBorderView;
class Texture;
class VandorDecalsView;
} // namespace Corvel

namespace Corvel::Simulation {
class ArenaConfig;
} // namespace Corvel::Simulation

namespace Corvel {

/// The arena of a party match: the land, its cliff and its rim, drawn from the running match's arena. It also maps the
/// match's points into the picture, so that what lies on the arena's edge is drawn on the drawn rim. Two lines ring it
/// on the water, a shadow lies under it, and in a team battle its land wears the team battle's arena texture.
class PartyPlayground final : public AsyncBehaviour, public IService {
public:
    static Ref<PartyPlayground> Build(Node& parent);

    /// Raised when the rim's screen up changes, and it was rebuilt for it.
    Event<> ViewUpChanged;

    void OnServiceInitialize() override;

    /// A point within the rim's band is moved out onto the drawn rim; others pass as they are.
    Vector2 ToVisual(Lockstep::FixedVector2 point) const;
    Vector2 OffsetToVisual(Lockstep::FixedVector2 point) const;
    Vector3 ViewUp() const { return _borderScreenUp; }
    void SetBorderViewUp(Vector3 screenUp);
    void SetBorderTexture(const Ref<Texture>& texture);
    void GeneratePlayground(const Simulation::ArenaConfig& arena);
    const std::vector<Vector2>& Outline() const { return _outline; }
    /// Scales both lines' widths from what they were built with; the underline sinks with its width.
    void ApplyBorderWidths(float borderScale, float underlineScale);
    bool IsTeamBattleMode() const;
    /// Half the arena's larger side, and a margin.
    float MinimapOrthographicSize() const { return _minimapOrthographicSize; }

    const Handle<LineRenderer>& BorderLine() const { return _borderLineRenderer; }
    const Handle<LineRenderer>& Underline() const { return _underlineLineRenderer; }
    const Handle<MeshRenderer>& Shadow() const { return _shadowMeshRenderer; }

private:
    void OnDispose() override;
    Task<> InitializePlayground(CancellationToken token);
    void RegisterMinimapRenderers();
    void GenerateBorder(const std::vector<Vector2>& points);
    void GenerateLines(const Simulation::ArenaConfig& arena, float widthFactor);
    void ApplyLandLook(Vector2 min, Vector2 size);

    Handle<IslandView> _island;
    Handle<MeshRenderer> _shadowMeshRenderer;
    Handle<LineRenderer> _borderLineRenderer;
    Handle<LineRenderer> _underlineLineRenderer;
    Handle<PlaygroundBorderView> _playgroundBorderView;
    Handle<VandorDecalsView> _decals;
    /// A copy, since the match may go first.
    std::shared_ptr<const Simulation::ArenaConfig> _arena;
    std::vector<Vector2> _outline;
    bool _minimapRegistered = false;
    Vector3 _borderScreenUp{0.f, 1.f, 0.f};
    float _visualEdgePadding = 0.4f;
    Color _color = Color::Hex(0xFBF6EA);
    Color _shadowColor = Color::Hex(0xD9C7A3);
    Color _teamBattleShadowColor{0.780392f, 0.811765f, 0.823529f, 1.f};
    float _borderWidthScale = 1.f;
    float _underlineWidthScale = 1.f;
    float _paintBrawlLineWidthScale = 1.15f;
    float _minimapOrthographicSize = 40.f;
    bool _baseLineWidthsCached = false;
    float _baseBorderWidthMultiplier = 1.f;
    float _baseUnderlineWidthMultiplier = 1.f;
    Vector3 _baseUnderlineLocalPosition{0.f};
};

} // namespace Corvel
