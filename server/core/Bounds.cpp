#include "server/core/Bounds.h"

#include "server/core/Status.h"

#include <fmt/format.h>

namespace Corvel::Server {

void RequireAtMost(size_t amount, size_t limit, std::string_view what) {
    if (amount > limit) {
        throw Refusal(StatusCode::OutOfRange, fmt::format("{} exceeds the limit of {}.", what, limit));
    }
}

void RequireText(std::string_view text, std::string_view what, size_t limit) {
    if (text.empty()) {
        throw Refusal(StatusCode::OutOfRange, fmt::format("{} is empty.", what));
    }
    RequireAtMost(text.size(), limit, what);
}

} // namespace Corvel::Server
