#pragma once

#include <string_view>

namespace Corvel {

class Node;

/// Builds the template of that key under `parent`, active. Null, and an error in the log, when there is none.
Node* InstantiatePowerTemplate(std::string_view key, Node& parent);

} // namespace Corvel
