#pragma once

#include "characters/config/CharactersConfiguration.h"
#include "core/async/AsyncBehaviour.h"
#include "engine/assets/AssetHandle.h"
#include "engine/async/Task.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class Graphic;
class Node;
class RectTransform;

/// What a loaded chest part offers: the pictures that flash and fade, and those that carry the outline colour.
struct PowerChestPartObjects {
    /// The closed look, then the open one.
    std::vector<Handle<Node>> _objects;
    std::vector<Handle<Graphic>> HitMaterials;
    std::vector<Handle<Graphic>> OutlineMaterials;
};

/// Marks the root of a chest part's template.
class PowerChestPieceView final : public Component {
public:
    PowerChestPartObjects Objects;
};

struct PowerChestPartPrefabReference {
    CharacterRarityType RarityType = CharacterRarityType::Common;
    /// The key of the part's template.
    std::string Prefab;
};

/// One slot of the chest, which loads the part of the chest's rarity.
class PowerChestPartView final : public AsyncBehaviour {
public:
    std::vector<PowerChestPartPrefabReference> _prefabs;

    /// Nothing when the part could not be loaded; the reason is logged.
    Task<std::optional<PowerChestPartObjects>> SetupView(CharacterRarityType rarityType, CancellationToken token);
    bool TryGetPrefab(CharacterRarityType rarityType, PowerChestPartPrefabReference& found) const;
    void ReleaseCurrentPrefab();

private:
    void OnDispose() override;

    CharacterRarityType _currentRarityType = CharacterRarityType::Common;
    bool _isLoaded = false;
    bool _isSettingUp = false;
    Handle<Node> _instance;
    AnyAssetHandle _prefabHandle;
    PowerChestPartObjects _currentObjects;
};

/// The chest of the card chest popup, put together from parts that depend on its rarity, which grows with each tap,
/// flashes, fades and drops to where the cards land.
class PowersChestView final : public Component {
public:
    static constexpr float MaxStep = 5.f;
    /// A flashed chest is white; at rest its pictures show through.
    static constexpr float RestingAlpha = 0.f;
    static constexpr float FlashedAlpha = 2.f;

    /// The template keys of the parts, by rarity.
    static std::string PartKey(std::string_view part, CharacterRarityType rarity);
    static void RegisterParts();

    std::vector<Handle<PowerChestPartView>> _powerChestPartViews;
    Vector3 _minScale{0.78f, 0.78f, 1.f};
    Vector3 _maxScale{1.f, 1.f, 1.f};
    Handle<Node> _scaleTransform;
    Color _outlineColor = Color::Hex(0x232A4D);

    /// True when every part loaded, false when one is missing, nothing when a newer load took over.
    Task<std::optional<bool>> SetRarityAsync(CharacterRarityType rarityType, CancellationToken token);
    void SetStep(int step);
    void Highlight();
    void FadeOut(float duration);
    void FadeIn(float duration);
    void MoveChest(float endValue, float delay, float duration, Ease ease);
    void SnapChest(float localY);
    void KillMaterialTweens();
    /// Shows the open chest, or the closed one, in every part that has both.
    void SetOpened(bool opened);

    static void CollectMaterials(const std::vector<Handle<Graphic>>& renderers, std::vector<Handle<Graphic>>& target);

private:
    static void SetFlash(Graphic& graphic, float alpha);
    static void FlashTo(Graphic& graphic, float alpha, float seconds, Action then = {});

    std::vector<Handle<Graphic>> _materials;
    std::vector<Handle<Graphic>> _outlineMaterials;
    std::vector<PowerChestPartObjects> _parts;
    bool _opened = false;
    int _rarityLoadId = 0;
};

/// The nine slots into which the cards of a chest are dealt: rows of three, with their own arrangements for three and
/// four cards.
class PowersChestLayoutController final : public Component {
public:
    static constexpr int MaxItems = 9;

    std::vector<Handle<RectTransform>> _layoutItems;
    std::vector<Handle<RectTransform>> _rows;

    void Initialize(int numberOfItems);
    Handle<RectTransform> GetLayoutItem(int index) const;

private:
    int _numberOfItems = 0;
};

} // namespace Corvel
