/*
 * Prints an entity as text and parses that text back, accepting it only when nothing is left over.
 */
#include "online/lockstep/frame/Entity.h"

#include <fmt/format.h>

#include <charconv>

namespace Corvel::Lockstep {
namespace {

bool ConsumeNumberAfter(std::string_view prefix, std::string_view& text, std::uint32_t& number) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    // Moves text past the prefix and the digits, so that calls can be chained. A number too large
    // for 32 bits sets the error.
    const auto [end, error] = std::from_chars(text.data() + prefix.size(), text.data() + text.size(), number);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return error == std::errc();
}

} // namespace

std::optional<Entity> Entity::Parse(std::string_view text) {
    Entity entity;
    // "E.12.3" gives index 12 and version 3, while "E.12.3x" leaves an "x" and is refused.
    if (ConsumeNumberAfter("E.", text, entity.Index) && ConsumeNumberAfter(".", text, entity.Version) && text.empty()) {
        return entity;
    }
    return std::nullopt;
}

std::string LoggedAs(Entity entity) {
    return fmt::format("E.{}.{}", entity.Index, entity.Version);
}

} // namespace Corvel::Lockstep
