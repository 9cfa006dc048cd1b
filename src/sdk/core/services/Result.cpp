/*
 * Builds the one-line text of an error, with the type of whatever was thrown in brackets at the
 * end, as in `Timeout: "no answer" (unknown)`.
 */
#include "sdk/core/services/Result.h"

#include "engine/async/Cancellation.h"
#include "engine/object/Object.h"

#include <fmt/format.h>

namespace Corvel::Sdk {
namespace {

std::string TypeOf(const std::exception_ptr& thrown) {
    try {
        // An exception_ptr shows its type only by being rethrown, which needs a non-null pointer;
        // DescribeError checks for that first.
        std::rethrow_exception(thrown);
    } catch (const std::exception& error) {
        return TypeName(typeid(error));
    } catch (const OperationCancelled&) {
        return "OperationCancelled";
    } catch (...) {
        return "unknown";
    }
}

} // namespace

std::string Detail::DescribeError(std::string_view code, std::string_view message, const std::exception_ptr& cause) {
    return fmt::format("{}: \"{}\"{}", code, message, cause ? " (" + TypeOf(cause) + ")" : "");
}

} // namespace Corvel::Sdk
