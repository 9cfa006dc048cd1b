#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Image;
class Label;
class Node;
struct KillToWinPlayerModel;
enum class Ease;

/// One racer's bar: its picture, its kills as a filling bar, and the crown of the leader. It slides to the height of
/// its place in the sorted column.
class KillToWinPlayerView final : public AsyncBehaviour {
public:
    static constexpr float Height = 124.f;

    static Ref<KillToWinPlayerView> Build(Node& parent, bool isLocalPlayer);
    /// An opponent's name, drawn from the bots' names by its picture, so that it stays the same.
    static std::string NameOf(const KillToWinPlayerModel& model);

    /// Where its place in the column is.
    float slotY = 0.f;
    /// Jumps to its place, rather than sliding.
    bool stick = true;

    void Initialize(KillToWinPlayerModel& model);
    KillToWinPlayerModel* Model() const { return _model; }
    void SetKillCount(int count) const;
    void SetCrown(bool active) const;
    void Animate(int targetCount, Action onStart, Action onUpdate, Action onComplete, Ease ease);

private:
    void OnUpdate() override;

    KillToWinPlayerModel* _model = nullptr;
    Handle<Label> _killCount;
    Handle<Image> _slider;
    Handle<Image> _picture;
    Handle<Node> _you;
    Handle<Label> _name;
    Handle<Node> _crown;
    Tween _animation;
};

} // namespace Corvel
