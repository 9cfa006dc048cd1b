#pragma once

#include "engine/canvas/CanvasMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/texts/GamePlayTextEffectModel.h"

#include <map>
#include <span>

namespace Corvel {

class CanvasGroup;
class Label;
class ParticleImage;

/// Shows one announcement at a time: it swells, shakes while colour runs through its letters, and shrinks away.
class GamePlayTextEffectView final : public Component {
public:
    static Ref<GamePlayTextEffectView> Build(Node& parent);

    /// `onComplete` runs once: when it ends, is replaced or is hidden.
    void ShowTextEffect(const GamePlayTextEffectModel& model, Action onComplete);
    /// Ends it without its callback.
    void ForceStop();
    bool IsShowing() const { return _container->ActiveSelf(); }
    void SetContentPosition(const Node& target) const { _content->SetPosition(target.Position()); }
    Node& DefaultPosition() const { return *_defaultPosition; }

private:
    void OnDisable() override { Finish(); }
    void OnUpdate() override;
    void ShowLines() const;
    void PlayEffects();
    void PlayVfx(TextEffectVfxTemplate vfx, Node& root);
    void AnimateLetter(int index, std::span<CanvasVertex> quad) const;
    void Reset();
    void Finish();

    Handle<Node> _content;
    Handle<Node> _container;
    Handle<Node> _defaultPosition;
    Handle<CanvasGroup> _canvasGroup;
    Handle<Node> _lines;
    Handle<Label> _text;
    Handle<Label> _bottomLineText;
    Handle<ParticleImage> _coloredParticles;
    Handle<Node> _backVfxRoot;
    Handle<Node> _frontVfxRoot;
    std::map<TextEffectVfxTemplate, Handle<ParticleImage>> _vfxPool;
    GamePlayTextEffectModel _model;
    Tween _textEffectSequence;
    Action _onCompleteCallback;
};

} // namespace Corvel
