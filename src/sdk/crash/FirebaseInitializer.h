#pragma once

#include <functional>

namespace Corvel::Sdk {

/// The gate of the platform's analytics and crash reporting. On a desktop both record locally, so starting them
/// succeeds at once.
class FirebaseInitializer {
public:
    /// Calls back with whether the start succeeded: at once if it has ended, else when it does.
    static void Subscribe(std::function<void(bool)> callback);
    static void Start();
};

} // namespace Corvel::Sdk
