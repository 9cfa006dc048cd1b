#pragma once

namespace Corvel {

class AbstractChildServiceController;

/// Knows every controller that has woken, so that those of a new scene can start together.
class ServicesRegistry {
public:
    static void RegisterServiceController(AbstractChildServiceController& controller);
    static void UnregisterServiceController(AbstractChildServiceController& controller);

    /// Installs all controllers before it starts the services of any, so that these can reach each other.
    static void InitializeServices();
    static void ResetStaticState();
};

} // namespace Corvel
