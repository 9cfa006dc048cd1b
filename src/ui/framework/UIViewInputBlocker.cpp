/*
 * Counts the leases held on one view and keeps an undrawn child node active, last among its
 * siblings, while that count is above zero. The node is made when first needed, under whatever
 * parent the provider then returns, and is reused afterwards. A lease remembers the generation it
 * was handed out in, so those from before a ReleaseAll no longer touch the count.
 */
#include "ui/framework/UIViewInputBlocker.h"

#include "core/logging/VandorLogger.h"
#include "engine/canvas/NonDrawingGraphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/scene/Node.h"

namespace Corvel {

UIViewInputBlocker::UIViewInputBlocker(std::function<Handle<Node>()> parentProvider, Handle<Node> logContext)
    : _parentProvider(std::move(parentProvider)), _logContext(std::move(logContext)) {}

UILease UIViewInputBlocker::Acquire() {
    if (_count++ == 0) {
        Show();
    }
    return UILease(WhileAlive(this, [this, generation = _generation] { Release(generation); }));
}

void UIViewInputBlocker::ReleaseAll() {
    ++_generation;
    _count = 0;
    Hide();
}

void UIViewInputBlocker::Release(int generation) {
    // Suppose a lease of generation 0 is returned after ReleaseAll made it 1. Without the
    // comparison the count would go from 0 to -1, and the next Acquire would not show the sheet.
    if (generation == _generation && --_count == 0) {
        Hide();
    }
}

void UIViewInputBlocker::Show() {
    if (!_blocker) {
        CreateBlocker();
    }
    if (_blocker) {
        _blocker->SetAsLastSibling();
        _blocker->SetActive(true);
    }
}

void UIViewInputBlocker::Hide() const {
    if (_blocker) {
        _blocker->SetActive(false);
    }
}

void UIViewInputBlocker::CreateBlocker() {
    const Handle<Node> parent = _parentProvider();
    if (!parent) {
        const std::string name = _logContext ? _logContext->Name() : TypeName();
        VandorLogger::LogError(name + ": no input blocker parent, input is not blocked.", LogCategory::UI,
                               _logContext.Get());
        return;
    }
    _blocker = parent->CreateChild("InputBlocker", /*active=*/false);
    RectTransform::Of(*_blocker).Stretch();
    _blocker->Add<LayoutElement>().SetIgnoreLayout(true);
    _blocker->Add<NonDrawingGraphic>();
}

} // namespace Corvel
