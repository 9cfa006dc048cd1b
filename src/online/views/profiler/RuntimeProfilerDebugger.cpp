/*
 * Offers a debug menu toggle that creates or destroys the profiler overlay.
 */
#include "online/views/profiler/RuntimeProfilerDebugger.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "engine/scene/Node.h"
#include "online/views/profiler/RuntimeProfilerHUD.h"

namespace Corvel {
namespace {

// Acts only when the wanted state differs from the present one, so a repeated value does not add a
// second overlay. Hiding destroys the overlay's whole node, not just the component.
void ShowOverlay(bool isShown) {
    const Handle<RuntimeProfilerHUD> overlay = RuntimeProfilerHUD::Instance();
    if (isShown && !overlay) {
        Node::Create("RuntimeProfilerHUD").Add<RuntimeProfilerHUD>();
    } else if (!isShown && overlay) {
        Destroy(overlay->Owner());
    }
}

} // namespace

void RuntimeProfilerDebugger::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Profiler HUD");
}

void RuntimeProfilerDebugger::DrawDebuggerMenu(FieldGroup& group) {
    group.ToggleField("Show Profiler HUD", static_cast<bool>(RuntimeProfilerHUD::Instance()), ShowOverlay);
}

} // namespace Corvel
