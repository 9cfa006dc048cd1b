#pragma once

#include <chrono>
#include <string>

namespace Corvel::Server {

/// What a connection was answered before the server let it go, or within the time given.
std::string AnswerOn(int descriptor, std::chrono::milliseconds within);

} // namespace Corvel::Server
