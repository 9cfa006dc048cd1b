#include "ui/kit/parts/MoreBelowSign.h"

#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/Node.h"

namespace Corvel::Kit {
namespace {

/// Less than this, in canvas units, is the end of the list: a row cut by a hair is no row below.
constexpr float LeastRoom = 8.f;

} // namespace

void MoreBelowSign::OnLateUpdate() {
    if (!scroll || !sign) {
        return;
    }
    const bool isMoreBelow = scroll->Range().y - scroll->Offset().y > LeastRoom;
    if (sign->ActiveSelf() != isMoreBelow) {
        sign->SetActive(isMoreBelow);
    }
}

} // namespace Corvel::Kit
