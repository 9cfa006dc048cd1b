#pragma once

namespace Corvel {

/// Tells whether the game runs inside an automated device lab.
// TODO(qa/testlab): detect a lab run
class FirebaseTestLabBridge {
public:
    static bool IsTestLabRun() { return false; }
};

} // namespace Corvel
