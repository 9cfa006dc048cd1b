#pragma once

#include "engine/canvas/CanvasMesh.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/texts/FlyingTextData.h"
#include "gameplay/hud/texts/ToastSettings.h"

#include <span>
#include <string>

namespace Corvel {

class CanvasGroup;
class FlyingTextController;
class Image;
class Label;
class ParticleImage;

/// One pooled floating text: a plain one that rises and fades, or the worded toast of a closed loop.
class GameplayFlyingTextView final : public Component {
public:
    /// It starts free. Only a fancy one can play a zone toast.
    static Ref<GameplayFlyingTextView> Build(Node& parent, FlyingTextController& controller, bool isFancy);

    static std::string TextOf(const FlyingTextData& data);
    static bool IsPowersCtaVisible();

    bool IsRunning() const { return Owner().ActiveSelf(); }
    void PlayPlain(const FlyingTextData& data, Vector3 origin);
    void PlayZoneToast(int tier, Color color);
    void Stop();

private:
    static bool IsPowerSkin();

    void OnDisable() override { _moveSequence.Kill(); }
    void Begin();
    void AddRise(const FlyingTextData& data, float scale);
    void AddKillToast(const KillToastAnimationModel& model, float scale);

    // The zone toast: GameplayFlyingTextView.toast.cpp

    void AddToastMotion();
    void AddHalo();
    void PlayTierEffects() const;
    void AnimateLetter(int index, const PlacedGlyph& glyph, std::span<CanvasVertex> quad) const;

    Handle<FlyingTextController> _controller;
    Handle<Label> _text;
    Handle<CanvasGroup> _canvasGroup;
    Handle<Image> _halo;
    Handle<ParticleImage> _sparkles;
    PerTier<Handle<ParticleImage>> _tierFx;
    Tween _moveSequence;
    Color _toastColor;
    int _tier = 0;
    int _letterCount = 0;
    float _sweep = 0.f;
};

} // namespace Corvel
