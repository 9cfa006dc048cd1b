#pragma once

#include <string_view>

namespace Corvel::Server {

/// Names the calling thread as `top -H`, `ps -L` and a profiler show it: at most 15 bytes are kept.
void NameThisThread(std::string_view name);

} // namespace Corvel::Server
