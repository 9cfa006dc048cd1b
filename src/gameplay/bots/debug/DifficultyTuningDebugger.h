/*
 * Declares a debug section that is both a service and a menu entry, together with the small
 * overlay type behind its two panel switches. The menu is drawn from several helpers, one for each
 * group of fields.
 */
#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <functional>
#include <string_view>

namespace Corvel {

class DifficultyTuningSystemController;
class DtsProgressionContext;
class Node;

/// The debug menu's section for difficulty tuning, and its two panels over the game.
class DifficultyTuningDebugger final : public Object, public IService, public IDisposable, public IDebuggable {
public:
    void OnServiceInitialize() override;
    void Dispose() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

private:
    /// A panel whose switch is saved.
    struct Overlay {
        // A view that does not own its text, so it needs a string that outlives the overlay, such
        // as a literal.
        std::string_view Key;
        std::function<Node&(Node& parent)> Build;
        // Empty while the panel is hidden.
        Handle<Node> Root;

        void Show(bool isShown);
    };

    void RebuildSection();
    void DrawNewUserGate(FieldGroup& group, const DifficultyTuningSystemController& tuning);
    static void DrawResolvedValues(FieldGroup& group, DtsProgressionContext& context);
    void DrawAdaptiveSection(FieldGroup& group, DtsProgressionContext& context);
    void DrawOverrides(FieldGroup& group, DifficultyTuningSystemController& tuning, DtsProgressionContext& context);

    Overlay _hud;
    Overlay _gmHud;
};

} // namespace Corvel
