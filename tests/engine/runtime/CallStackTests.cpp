#include "engine/runtime/CallStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Corvel {
namespace {

int Lines(const std::string& text) {
    return text.empty() ? 0 : static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

[[gnu::noinline]] std::string StackFromHere(int skipped) {
    std::string stack = CallStack::Describe(skipped);
    // Keeps the call from becoming a tail call, which would drop this frame.
    asm volatile("" ::: "memory");
    return stack;
}

TEST(CallStack, ListsTheCallersFrameByFrameAndSkipsAsAsked) {
    const std::string whole = StackFromHere(0);
    const std::string fewer = StackFromHere(1);
    EXPECT_GT(Lines(whole), 2);
    EXPECT_EQ(Lines(fewer), Lines(whole) - 1);
    EXPECT_EQ(whole.find('?'), std::string::npos) << whole;
    EXPECT_EQ(CallStack::Describe(1000), "");
}

} // namespace
} // namespace Corvel
