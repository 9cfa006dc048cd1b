#pragma once

namespace Corvel {

/// Names the game's effects by key, "VfxTest/Death" and the like, so that the effect analyser's suites can list them,
/// and adds the templates that exist only as test loads.
class VfxTestTemplates {
public:
    static void Register();
};

} // namespace Corvel
