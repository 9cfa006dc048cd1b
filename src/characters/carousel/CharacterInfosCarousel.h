#pragma once

#include "core/assets/AssetLease.h"
#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Event.h"

#include <vector>

namespace Corvel {

class CharacterPedestal;
class CharacterSkewedGround;
class RectTransform;
class ScreenLayoutService;
class SkinModel;
class SkinView;
class SkinViewConfig;

/// Character skins standing on pedestals on a tilted ground disc, which turns a quarter to bring the previous or the
/// next pedestal to the front. It holds at most one loaded skin a pedestal.
class CharacterInfosCarousel final : public AsyncBehaviour {
public:
    static constexpr float LargeTabletDiagonal = 4.f / 3.f;
    static constexpr float LargeTabletGroundAngle = 70.f;
    static constexpr float LargeTabletGroundOffset = 282.f;
    static constexpr float SmallPhoneDiagonal = 16.f / 9.f;
    static constexpr float SmallPhoneGroundAngle = 62.5f;
    static constexpr float LongPhoneDiagonal = 2.f;
    static constexpr float LongPhoneGroundAngle = 59.5f;
    static constexpr float LongPhoneGroundOffset = 12.f;
    static constexpr float TransitionDuration = 0.3f;
    static constexpr int PedestalCount = 3;

    struct GroundPlacement {
        float tilt = SmallPhoneGroundAngle;
        float height = 0.f;
        /// At 16:9 exactly the ground keeps the place it was built with.
        bool isDefault = false;
    };

    /// `sortingOrder` is that of the characters, above the screen's own.
    static Ref<CharacterInfosCarousel> Build(Node& parent, int sortingOrder);

    /// The tilt and the height of the ground for a screen of that height over width.
    static GroundPlacement GroundFor(float ratio);

    void LoadSkin(Handle<SkinModel> skin, CancellationToken token);
    void FocusNextSkin(Handle<SkinModel> skin, CancellationToken token);
    void FocusPreviousSkin(Handle<SkinModel> skin, CancellationToken token);
    Task<Handle<SkinView>> InstantiateSkin(Handle<SkinModel> skin, Handle<CharacterPedestal> pedestal,
                                           CancellationToken token);
    void EmitClouds(float delay);
    void PunchFadePedestalLight(float inDuration, float pauseDuration, float outDuration);

    Handle<CharacterPedestal> FocusedPedestal() const { return _pedestals.at(_currentPedestalIndex); }
    Handle<CharacterPedestal> NextPedestal() const;
    Handle<CharacterPedestal> PreviousPedestal() const;
    const Handle<SkinView>& FocusedSkinView() const { return _focusedSkinView; }
    bool Animating() const { return _transition.IsActive() || _skinLoadsInFlight > 0; }

    Event<> OnTransitionStarted;
    Event<> OnTransitionCompleted;
    Event<bool> OnAnimatingChanged;

    Handle<CharacterSkewedGround> _skewedGround;
    Handle<RectTransform> _ground;
    std::vector<Handle<CharacterPedestal>> _pedestals;
    Vector3 _skinPositionOffset{0.f};
    Vector3 _defaultSkinRotation{0.f};
    Vector3 _skinScale{1.f};
    float _pedestalVerticalAnchor = 0.47f;
    int _sortingOrder = 0;

private:
    void OnStart() override;
    void EnsureStarted();
    void OnEnable() override;
    void OnDisable() override;
    void OnDispose() override;

    Task<> LoadSkinAsync(Handle<SkinModel> skin, CancellationToken token);
    Task<> FocusSkinAsync(Handle<SkinModel> skin, bool clockwise, CancellationToken token);
    void FocusIncomingSkin(const Handle<SkinView>& incoming, bool clockwise);
    /// Once the turn is over: the incoming skin is the focused one and the side pedestals are hidden.
    void CompleteTransition(const Handle<SkinView>& incoming, bool clockwise);
    Ref<SkinView> StandSkinOn(CharacterPedestal& pedestal, const SkinViewConfig& config);
    /// A legacy skin keeps the pedestal's own motion; the others stand still on it.
    static void ShowLegacySkinMotion(CharacterPedestal& pedestal, bool legacy);
    void OnLayoutChanged();
    void Adapt3DToDevice();
    void PlacePedestals();
    float PedestalAnchor() const;
    void ReleasePedestalSkin(int index);
    void RefreshAnimating();
    int IndexOf(const Handle<CharacterPedestal>& pedestal) const;

    CachedService<ScreenLayoutService> _screenLayoutService;
    Tween _transition;
    int _skinLoadsInFlight = 0;
    int _currentPedestalIndex = 0;
    std::vector<AssetLease<SkinViewConfig>> _pedestalSkinHandles;
    Quaternion _defaultGroundTilt;
    Vector2 _defaultGroundPosition{0.f};
    Quaternion _groundTilt;
    bool _started = false;
    bool _layoutPending = false;
    bool _wasAnimating = false;
    Handle<SkinView> _focusedSkinView;
};

} // namespace Corvel
