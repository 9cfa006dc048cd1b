/*
 * Builds a card chest from parts loaded by rarity, animates its flash, scale and height, and
 * arranges the slots its cards go to. SetRarityAsync has each part view load its template, then
 * gathers the pictures of the loaded parts into lists. Highlight, FadeOut, FadeIn and SnapChest
 * work on those lists, so they touch no picture until a load has filled them. A part view keeps
 * one instance and runs one setup at a time. In the layout controller, Initialize must run before
 * GetLayoutItem, because the card count decides which slot an index means.
 */
#include "chests/popup/PowersChestView.h"

#include "core/assets/AssetLoadExtensions.h"
#include "core/logging/VandorLogger.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/async/Waits.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Enum.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

constexpr float HighlightIn = 0.1f;
constexpr float HighlightOut = 0.2f;

} // namespace

// A part's flash is a white picture over it: its alpha is half the flash, so that 2 is full white and 0 shows the part.
void PowersChestView::SetFlash(Graphic& graphic, float alpha) {
    graphic.SetAlpha(alpha / FlashedAlpha);
}

void PowersChestView::FlashTo(Graphic& graphic, float alpha, float seconds, Action then) {
    Tween tween = Tween::Fade(graphic, alpha / FlashedAlpha, seconds).Target(graphic);
    if (then) {
        tween.OnComplete(&graphic, std::move(then));
    }
}

std::string PowersChestView::PartKey(std::string_view part, CharacterRarityType rarity) {
    return fmt::format("PowersChest/{}/{}", part, Enum::Name(rarity));
}

Task<std::optional<bool>> PowersChestView::SetRarityAsync(CharacterRarityType rarityType, CancellationToken token) {
    const int loadId = ++_rarityLoadId;
    // The tweens are killed while the lists still name their pictures; once the lists are cleared,
    // KillMaterialTweens could no longer find them.
    KillMaterialTweens();
    _materials.clear();
    _outlineMaterials.clear();
    _parts.clear();
    if (_powerChestPartViews.empty()) {
        VandorLogger::LogError("Power chest has no part views assigned.", LogCategory::UI, this);
        co_return false;
    }
    bool allLoaded = true;
    std::vector<Task<std::optional<PowerChestPartObjects>>> setups;
    for (std::size_t i = 0; i < _powerChestPartViews.size(); ++i) {
        const Handle<PowerChestPartView>& part = _powerChestPartViews[i];
        if (!part) {
            VandorLogger::LogError(fmt::format("Power chest part view at index {} is missing.", i), LogCategory::UI,
                                   this);
            allLoaded = false;
            continue;
        }
        setups.push_back(part->SetupView(rarityType, token));
    }
    std::vector<std::optional<PowerChestPartObjects>> results;
    for (auto& setup : setups) {
        results.push_back(co_await std::move(setup));
    }
    // Checked once the waits are over and before the lists are filled. When loads 1 and 2 overlap,
    // load 1 finds the counter at 2 and returns nothing, so its parts do not mix with those of
    // load 2.
    if (_rarityLoadId != loadId) {
        co_return std::nullopt;
    }
    for (const auto& result : results) {
        if (!result) {
            allLoaded = false;
            continue;
        }
        CollectMaterials(result->HitMaterials, _materials);
        CollectMaterials(result->OutlineMaterials, _outlineMaterials);
        _parts.push_back(*result);
    }
    // New parts come with whatever look their template has, so the last state asked for is applied
    // to them.
    SetOpened(_opened);
    co_return allLoaded;
}

void PowersChestView::SetOpened(bool opened) {
    _opened = opened;
    for (const PowerChestPartObjects& part : _parts) {
        for (std::size_t i = 0; i < part._objects.size(); ++i) {
            if (part._objects[i]) {
                // Index 1 is the open look. With two objects and opened true, object 0 is hidden
                // and object 1 shown; with opened false it is the reverse. A lone object stays
                // active in both states.
                part._objects[i]->SetActive((i == 1) == opened || part._objects.size() == 1);
            }
        }
    }
}

void PowersChestView::SetStep(int step) {
    if (!_scaleTransform) {
        return;
    }
    // Steps outside 0 to 5 are clamped. Step 2 gives t = 0.4, and with the default scales x
    // becomes 0.78 + 0.22 * 0.4 = 0.868.
    const float t = std::clamp(static_cast<float>(step) / MaxStep, 0.f, 1.f);
    _scaleTransform->SetLocalScale(_minScale + (_maxScale - _minScale) * t);
}

void PowersChestView::Highlight() {
    for (const Handle<Graphic>& material : _materials) {
        if (material) {
            // The callback holds its own copy of the handle and tests it again, since the picture
            // may be gone by the time the rise to white ends.
            FlashTo(*material, FlashedAlpha, HighlightIn, [material] {
                if (material) {
                    FlashTo(*material, RestingAlpha, HighlightOut);
                }
            });
        }
    }
    for (const Handle<Graphic>& outline : _outlineMaterials) {
        if (outline) {
            Tween::Sequence()
                .Append(Tween::Tint(*outline, Colors::White, HighlightIn))
                .Append(Tween::Tint(*outline, _outlineColor, HighlightOut))
                .Target(*outline);
        }
    }
}

void PowersChestView::FadeOut(float duration) {
    for (const Handle<Graphic>& material : _materials) {
        if (material) {
            FlashTo(*material, FlashedAlpha, duration);
        }
    }
    for (const Handle<Graphic>& outline : _outlineMaterials) {
        if (outline) {
            Tween::Sequence()
                .Append(Tween::Tint(*outline, Colors::White, duration))
                .Append(Tween::Tint(*outline, _outlineColor, duration))
                .Target(*outline);
        }
    }
}

void PowersChestView::FadeIn(float duration) {
    for (const Handle<Graphic>& material : _materials) {
        if (material) {
            SetFlash(*material, FlashedAlpha);
            FlashTo(*material, RestingAlpha, duration);
        }
    }
    for (const Handle<Graphic>& outline : _outlineMaterials) {
        if (outline) {
            outline->SetColor(Colors::White);
            Tween::Tint(*outline, _outlineColor, duration).Target(*outline);
        }
    }
}

void PowersChestView::MoveChest(float endValue, float delay, float duration, Ease ease) {
    Tween::LocalMoveY(Owner(), endValue, duration).Delay(delay).Ease(ease);
}

void PowersChestView::SnapChest(float localY) {
    // Running tweens go first, or a move or fade still under way would write over the position and
    // colours set below.
    Tween::KillAll(Owner());
    KillMaterialTweens();
    Vector3 position = Owner().LocalPosition();
    position.y = localY;
    Owner().SetLocalPosition(position);
    for (const Handle<Graphic>& material : _materials) {
        if (material) {
            SetFlash(*material, RestingAlpha);
        }
    }
    for (const Handle<Graphic>& outline : _outlineMaterials) {
        if (outline) {
            outline->SetColor(_outlineColor);
        }
    }
}

void PowersChestView::KillMaterialTweens() {
    for (const auto* list : {&_materials, &_outlineMaterials}) {
        for (const Handle<Graphic>& material : *list) {
            if (material) {
                Tween::KillAll(*material);
            }
        }
    }
}

void PowersChestView::CollectMaterials(const std::vector<Handle<Graphic>>& renderers,
                                       std::vector<Handle<Graphic>>& target) {
    for (const Handle<Graphic>& renderer : renderers) {
        if (renderer) {
            target.push_back(renderer);
        }
    }
}

Task<std::optional<PowerChestPartObjects>> PowerChestPartView::SetupView(CharacterRarityType rarityType,
                                                                         CancellationToken token) {
    const CancellationSource source = CancellationSource::Linked({token, LifetimeToken()});
    const CancellationToken linked = source.Token();
    // A setup under way clears _isLoaded before it suspends on the load, so a call that arrives
    // meanwhile cannot take the objects of the prefab being replaced.
    if (_isLoaded && _currentRarityType == rarityType) {
        co_return _currentObjects;
    }
    // One setup at a time, since two would both write _instance and _prefabHandle. Nothing
    // suspends between this test and the line that sets the flag, so of several waiting calls one
    // gets through.
    while (_isSettingUp) {
        co_await Wait::NextFrame(linked);
    }
    _isSettingUp = true;
    // Runs on each way out, including an exception from a cancelled wait. Unless the load
    // completed, it removes the instance and handle taken so far, and then it lets the next call
    // in.
    struct Finish {
        PowerChestPartView& view;
        ~Finish() {
            if (!view._isLoaded) {
                view.ReleaseCurrentPrefab();
            }
            view._isSettingUp = false;
        }
    } finish{*this};
    // Tested again because the call waited for may have loaded this very rarity.
    if (_isLoaded && _currentRarityType == rarityType) {
        co_return _currentObjects;
    }
    ReleaseCurrentPrefab();
    PowerChestPartPrefabReference reference;
    if (!TryGetPrefab(rarityType, reference) || reference.Prefab.empty() || !Assets::Contains(reference.Prefab)) {
        VandorLogger::LogWarning(
            fmt::format("Missing power chest part prefab for rarity '{}'.", Enum::Name(rarityType)), LogCategory::UI,
            this);
        co_return std::nullopt;
    }
    const auto handle = co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(reference.Prefab, linked);
    // Kept before it is checked, so that Finish also releases a handle whose load failed.
    _prefabHandle = handle;
    if (!handle.IsValid() || handle.Status() != AssetStatus::Succeeded || !handle.Result()) {
        VandorLogger::LogError(
            fmt::format("Failed to load power chest part prefab for rarity '{}'.", Enum::Name(rarityType)),
            LogCategory::UI, this);
        co_return std::nullopt;
    }
    Node& instance = handle.Result()->Instantiate(Owner());
    instance.SetActive(true);
    _instance = &instance;
    const Handle<PowerChestPieceView> piece = instance.GetInChildren<PowerChestPieceView>(Search::IncludeInactive);
    if (!piece) {
        VandorLogger::LogError(fmt::format("Loaded power chest part prefab for rarity '{}' has no {}.",
                                           Enum::Name(rarityType), "PowerChestPieceView"),
                               LogCategory::UI, this);
        co_return std::nullopt;
    }
    _isLoaded = true;
    _currentRarityType = rarityType;
    _currentObjects = piece->Objects;
    co_return _currentObjects;
}

// The first entry of the rarity wins if there are several, and found stays as it was when there is
// none.
bool PowerChestPartView::TryGetPrefab(CharacterRarityType rarityType, PowerChestPartPrefabReference& found) const {
    const auto match = std::ranges::find(_prefabs, rarityType, &PowerChestPartPrefabReference::RarityType);
    if (match == _prefabs.end()) {
        return false;
    }
    found = *match;
    return true;
}

void PowerChestPartView::ReleaseCurrentPrefab() {
    // The member is emptied before the node is destroyed, and the node goes before the handle of
    // the asset it was made from. A second call finds no instance left.
    if (const Handle<Node> instance = std::exchange(_instance, {})) {
        DestroyImmediate(instance);
    }
    AssetLoadExtensions::SafeRelease(_prefabHandle);
    _isLoaded = false;
}

void PowerChestPartView::OnDispose() {
    ReleaseCurrentPrefab();
    AsyncBehaviour::OnDispose();
}

void PowersChestLayoutController::Initialize(int numberOfItems) {
    _numberOfItems = numberOfItems;
    // Rounds up to whole rows: 7 cards give 9 / 3 = 3 rows, 3 cards give 5 / 3 = 1, and 0 cards
    // give none.
    const int rows = (numberOfItems + 2) / 3;
    for (std::size_t r = 0; r < _rows.size(); ++r) {
        _rows[r]->Owner().SetActive(static_cast<int>(r) < rows);
    }
    for (std::size_t i = 0; i < _layoutItems.size(); ++i) {
        _layoutItems[i]->Owner().SetActive(static_cast<int>(i) < numberOfItems);
    }
    const auto show = [this](std::size_t slot, bool active) {
        if (slot < _layoutItems.size()) {
            _layoutItems[slot]->Owner().SetActive(active);
        }
    };
    // Four cards make two by two: slots 0, 1, 3 and 4. The loop above has shown 0 to 3, so 2 is
    // hidden and 4 shown.
    if (numberOfItems == 4) {
        show(2, false);
        show(5, false);
        show(4, true);
    } else if (numberOfItems == 3) {
        // Three cards take slots 0, 1 and 3, but the count gave one row, so the second is switched
        // on for slot 3.
        for (std::size_t r = 0; r < std::min<std::size_t>(2, _rows.size()); ++r) {
            _rows[r]->Owner().SetActive(true);
        }
        show(2, false);
        show(3, true);
    }
}

Handle<RectTransform> PowersChestLayoutController::GetLayoutItem(int index) const {
    if (index < 0 || index >= static_cast<int>(_layoutItems.size())) {
        Log::Write(LogType::Error, fmt::format("Index {} is out of bounds for layout items.", index));
        return {};
    }
    int slot = index;
    // Follows the slots that Initialize leaves showing: with four cards, indices 0 to 3 map to 0,
    // 1, 3 and 4; with three, index 2 maps to 3. Other counts use the index as it is.
    if ((_numberOfItems == 3 || _numberOfItems == 4) && index == 2) {
        slot = 3;
    } else if (_numberOfItems == 4 && index == 3) {
        slot = 4;
    }
    return _layoutItems[static_cast<std::size_t>(slot)];
}

} // namespace Corvel
