/*
 * Captures the calling thread's return addresses, has the C library describe them as text, and
 * makes the function names readable where the text holds one. A frame that cannot be demangled
 * keeps its raw form, so no line is lost.
 */
#include "engine/runtime/CallStack.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace Corvel::CallStack {
namespace {

// A deeper stack loses its outermost frames, as the capture starts from the innermost.
constexpr int MostFrames = 48;

// Both library calls return memory from malloc, which delete must not release.
struct FreeDeleter {
    void operator()(void* memory) const noexcept { std::free(memory); }
};

/// "module(mangled+0x1f) [0x...]" with the mangled name made readable; any other form as it stands.
std::string Readable(std::string_view frame) {
    const auto open = frame.find('(');
    const auto plus = frame.find('+', open);
    if (open == std::string_view::npos || plus == std::string_view::npos || plus == open + 1) {
        return std::string(frame);
    }
    // From "module(_Z3foov+0x1f)" this takes "_Z3foov", and the result is "module(foo()+0x1f)". A
    // plain C name fails to demangle and stays.
    const std::string mangled(frame.substr(open + 1, plus - open - 1));
    int status = 0;
    const std::unique_ptr<char, FreeDeleter> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status));
    if (status != 0 || !name) {
        return std::string(frame);
    }
    return std::string(frame.substr(0, open + 1)) + name.get() + std::string(frame.substr(plus));
}

} // namespace

std::string Describe(int skippedFrames) {
    std::array<void*, MostFrames> addresses{};
    const int count = ::backtrace(addresses.data(), MostFrames);
    const std::unique_ptr<char*, FreeDeleter> symbols(::backtrace_symbols(addresses.data(), count));
    std::string stack;
    // The first frame is this function.
    for (int frame = 1 + std::max(skippedFrames, 0); frame < count; ++frame) {
        if (!stack.empty()) {
            stack += '\n';
        }
        stack += symbols ? Readable(symbols.get()[frame]) : std::string("?");
    }
    return stack;
}

} // namespace Corvel::CallStack
