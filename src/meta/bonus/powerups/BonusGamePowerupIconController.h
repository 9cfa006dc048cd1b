#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "engine/tween/Ease.h"
#include "meta/bonus/BonusGamePrizeType.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Corvel {

class BonusGamePowerupIconView;
class Node;

/// The row of power-up icons over the character: it flies each collected power-up's icon to its kind's slot, merges a
/// second one into the first, slides the slots when a kind joins or leaves, and says when an icon has landed, which
/// is when its effect starts.
class BonusGamePowerupIconController final {
public:
    struct Settings {
        float Height = 4.65f;
        float Spacing = 9.f;
        float AppearDuration = 0.1f;
        float FlyDuration = 0.3f;
        float FlyArcHeight = 2.f;
        Ease FlyEase = Ease::InQuad;
        float SlideDuration = 0.25f;
    };
    using Landed = std::function<void(BonusGamePrizeType type, float duration, float radius)>;
    /// Over the ground plane; the row and the arcs are raised along it.
    static constexpr Vector3 LocalUp{0.f, 0.f, -1.f};

    BonusGamePowerupIconController(Settings settings, Landed landed);
    ~BonusGamePowerupIconController();
    BonusGamePowerupIconController(const BonusGamePowerupIconController&) = delete;
    BonusGamePowerupIconController& operator=(const BonusGamePowerupIconController&) = delete;

    void SetAnchor(Node& anchor);
    /// The template of a kind is the kind's own icon; one hidden instance is made now, so that collecting makes none.
    void Prewarm(BonusGamePrizeType type);
    void FlyIn(BonusGamePrizeType type, Vector3 worldStart, float duration, float radius);
    void Tick(BonusGamePrizeType type, float remaining);
    void Hide(BonusGamePrizeType type);
    void SetPaused(bool paused);
    void CancelFlights();
    void DestroyAll();
    void LateTick();

    Vector3 GetSlotPosition(BonusGamePrizeType type) const;
    const std::vector<BonusGamePrizeType>& Order() const { return _order; }
    Handle<BonusGamePowerupIconView> SlotIcon(BonusGamePrizeType type) const;
    int FlightCount() const { return static_cast<int>(_flights.size()); }
    const Handle<Node>& Root() const { return _root; }

private:
    void HandleFlightLanded(Handle<BonusGamePowerupIconView> icon);
    void Land(BonusGamePrizeType type, const Handle<BonusGamePowerupIconView>& icon);
    void RefreshLayout();
    Handle<BonusGamePowerupIconView> GetFreeInstance(BonusGamePrizeType type);
    Handle<BonusGamePowerupIconView> CreateInstance(BonusGamePrizeType type);
    bool HasSlotIcon(BonusGamePrizeType type) const;

    Settings _settings;
    Landed _landed;
    std::map<BonusGamePrizeType, bool> _iconPrefabs;
    std::map<BonusGamePrizeType, std::vector<Handle<BonusGamePowerupIconView>>> _instances;
    std::map<BonusGamePrizeType, Handle<BonusGamePowerupIconView>> _slotIcons;
    std::map<BonusGamePrizeType, int> _pendingFlights;
    std::vector<BonusGamePrizeType> _order;
    std::vector<Handle<BonusGamePowerupIconView>> _flights;
    Handle<Node> _anchor;
    Handle<Node> _root;
    bool _paused = false;
    /// Lets an icon's landing find this controller only while it lives.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Corvel
