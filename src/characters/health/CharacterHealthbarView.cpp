/*
 * Works on the graphic and its fill directly and reads their state back from them, so no second
 * copy can drift.
 */
#include "characters/health/CharacterHealthbarView.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Corvel {

void CharacterHealthbarView::Activate(bool isActive) {
    _graphic->SetActive(isActive);
}

bool CharacterHealthbarView::IsShown() const {
    return _graphic->ActiveSelf();
}

void CharacterHealthbarView::OnHealthUpdated(float health) {
    _fill->SetFillAmount(std::clamp(health, 0.f, 1.f));
}

float CharacterHealthbarView::ShownHealth() const {
    return _fill->FillAmount();
}

// Leaves the bar hidden and full for whoever rents it next.
void CharacterHealthbarView::CleanUp() {
    Activate(false);
    OnHealthUpdated(1.f);
}

} // namespace Corvel
