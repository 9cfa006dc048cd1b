/*
 * On start, applies the public text and colour once, so they must be set before then, and runs a
 * rise and a fade of equal length; the rise's end destroys the node.
 */
#include "meta/events/teambattle/arena/views/TeamBattleVisualFeedback.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

namespace Corvel {

void TeamBattleVisualFeedback::OnStart() {
    _moveSequence.Kill();
    _text->SetText(PText);
    _text->SetColor(TextColor);
    RectTransform& rect = *Owner().Get<RectTransform>();
    _moveSequence =
        Tween::AnchoredMoveY(rect, TargetY, Seconds).Link(Owner()).OnComplete(this, [this] { Destroy(Owner()); });
    Tween::Fade(*_text, 0.f, Seconds).Link(Owner());
}

} // namespace Corvel
