#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "gameplay/vfx/trails/TrailMesh.h"

#include <array>
#include <optional>
#include <utility>

namespace Corvel {

class IVfxColorProvider;
class Material;
class MeshRenderer;

/// Draws one trail in world space: a coloured strip, a colourless one that cuts a groove into zones, perhaps a
/// highlight along both sides, and a round cap at each end. Material slots are `TrailMesh`'s strips.
class ProceduralLineRenderer final : public Component {
public:
    struct Settings {
        float OverlayWidth = 1.8f;
        float OverlayGap = 0.852f;
        float OverlayZ = 0.f;
        float MainWidth = 1.f;
        float MainZ = 0.5f;
        float CutWidth = 1.158f;
        float CutWidthWithOverlay = 0.852f;
        float CutZ = 0.33f;
        float CutZWithOverlay = 0.f;
    };

    static Ref<ProceduralLineRenderer> Build(Node& parent);

    /// Empties the trail and moves it to the scene's container of trails. Its owner must destroy it from there.
    void Init(int playerId, bool useHighlight);
    void SetTrailOverrides(float mainTrailZ, float cutTrailWidth, float cutTrailZ);

    void Append(Vector2 position);
    void UpdateLeadingPoint(Vector2 position);
    void Clear();
    void RebuildMesh() { _trail.Rebuild(); }
    void SetVisible(bool visible);
    int PointCount() const { return _trail.PointCount(); }
    /// Zero for a point that does not exist.
    Vector3 GetPosition(int index) const;

    /// What is drawn already keeps its width.
    void SetWidthMultiplier(float multiplier);
    void SetGrowthMultiplier(float multiplier, bool rebuild);
    float CurrentGrowthMultiplier() const { return _growthMultiplier; }
    float CutTrailWidth() const { return _useHighlight ? _settings.CutWidthWithOverlay : _settings.CutWidth; }
    float CutTrailZ() const { return _useHighlight ? _settings.CutZWithOverlay : _settings.CutZ; }

    // Appearance: ProceduralLineRenderer.looks.cpp. A strip that the trail does not have is passed over.
    void SetMaterial(int strip, const Ref<Material>& material);
    Ref<Material> GetMaterial(int strip) const;
    void SetColorProvider(Ref<IVfxColorProvider> colorProvider);
    /// The colours take their opacity from the main strip's material.
    void SetKeepMaterialAlpha(bool keep);
    Color GetColor() const;
    void SetStencilRef(int strip, int stencilRef);
    void SetOverlapRenderQueue(int renderQueue);

private:
    /// The round ends of one strip. The head is where the player is.
    struct Caps {
        Handle<MeshRenderer> Head;
        Handle<MeshRenderer> Tail;

        void SetMaterial(const Ref<Material>& material) const;
    };

    static Caps BuildCaps(Node& parent, const Ref<Material>& material);

    void OnWake() override;
    void ApplyShape();
    /// Most trails are off the screen: what their heads would write each frame, into the strips and by moving the caps,
    /// waits until a camera sees them, and is written before they are drawn. The strips' bounds hold the caps.
    void MoveHead(Vector2 position, Vector2 outward);
    void WriteHeldPicture();
    void PlaceCaps(Handle<MeshRenderer> Caps::* end, Vector2 position, Vector2 outward);
    void ShowCaps(bool visible);
    void PublishLength();
    bool HasStrip(int strip) const { return strip >= 0 && strip < _trail.StripCount(); }
    /// The strip's material, copied first if others may be using it.
    Ref<Material> OwnMaterial(int strip);
    void ApplyColors();

    Settings _settings;
    TrailMesh _trail;
    Handle<MeshRenderer> _meshRenderer;
    Caps _mainCaps;
    Caps _cutCaps;
    /// Whether a camera saw the strips in the last frame's look.
    bool _isSeen = false;
    std::optional<float> _heldLength;
    /// Where the head's caps go, and which way they face.
    std::optional<std::pair<Vector2, Vector2>> _heldHead;
    bool _isInitialized = false;
    bool _useHighlight = false;
    float _widthMultiplier = 1.f;
    float _growthMultiplier = 1.f;

    std::array<Handle<Material>, 3> _ownMaterials;
    Handle<Material> _ownCapMaterial;
    Ref<IVfxColorProvider> _colorProvider;
    bool _keepMaterialAlpha = false;
};

} // namespace Corvel
