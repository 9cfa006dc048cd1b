/*
 * Turns input that breaks a bound into an OutOfRange refusal whose message names the input through
 * `what`, and otherwise just returns.
 */
#include "server/core/Bounds.h"

#include "server/core/Names.h"
#include "server/core/Status.h"

#include <fmt/format.h>

namespace Corvel::Server {

void RequireAtMost(size_t amount, size_t limit, std::string_view what) {
    // The limit itself passes: with a limit of 128, a text of 128 bytes is taken and one of 129 is
    // refused.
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

void RequireIdOrNone(std::string_view text, std::string_view what) {
    if (!text.empty() && !Names::IsId(text)) {
        throw Refusal(StatusCode::OutOfRange, fmt::format("{} holds a character that no id has.", what));
    }
}

} // namespace Corvel::Server
