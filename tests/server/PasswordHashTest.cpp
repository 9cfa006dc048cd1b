#include "server/core/Crypto.h"
#include "server/core/HashMemory.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;

std::string LibsodiumHash(std::string_view password) {
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    EXPECT_EQ(crypto_pwhash_str(hash.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    return hash.data();
}

bool LibsodiumVerifies(const std::string& hash, std::string_view password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

/// The hashes that accounts already keep, which libsodium wrote, still sign in, and libsodium reads what the server
/// writes now; a wrong password or a damaged hash never does.
TEST(PasswordHashes, ReadWhatLibsodiumWroteAndWriteWhatItReads) {
    const std::string password = "the owner's own password";
    const auto ours = Crypto::HashPassword(password);
    const auto theirs = LibsodiumHash(password);
    EXPECT_TRUE(ours.starts_with("$argon2id$v=19$m=65536,t=2,p=1$")) << ours;
    EXPECT_NE(ours, Crypto::HashPassword(password)) << "each hash has a salt of its own";
    EXPECT_TRUE(LibsodiumVerifies(ours, password));
    EXPECT_FALSE(LibsodiumVerifies(ours, "not the password"));
    EXPECT_TRUE(Crypto::VerifyPassword(theirs, password));
    EXPECT_TRUE(Crypto::VerifyPassword(ours, password));
    // Of another cost, as an older server might have written it.
    std::array<char, crypto_pwhash_STRBYTES> moderate{};
    ASSERT_EQ(crypto_pwhash_str(moderate.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                                crypto_pwhash_MEMLIMIT_MIN),
              0);
    EXPECT_TRUE(Crypto::VerifyPassword(moderate.data(), password));

    auto flipped = ours;
    flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';
    for (const std::string& wrong :
         {Crypto::HashPassword("another password"), flipped, ours.substr(0, ours.size() - 4),
          ours.substr(0, ours.rfind('$')), ours + "$", std::string(), std::string("$argon2id$")}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(Crypto::VerifyPassword(wrong, password));
    }
    EXPECT_FALSE(Crypto::VerifyPassword(theirs, "not the password"));
}

/// A hash's block is kept for the next, one of another size is not, a second at once gets one of its own, and what is
/// kept goes back once no hash has used it for a while.
TEST(HashMemory, KeepsABlockForTheNextHashAndGivesItBackWhenIdle) {
    HashMemory memory(4096, 1, 200ms);
    auto* first = memory.Take(4096);
    ASSERT_NE(first, nullptr);
    memory.Give(first);
    EXPECT_EQ(memory.Kept(), 1);
    auto* again = memory.Take(4096);
    EXPECT_EQ(again, first);
    EXPECT_EQ(memory.Kept(), 0);
    auto* atOnce = memory.Take(4096);
    auto* larger = memory.Take(8192);
    ASSERT_NE(atOnce, nullptr);
    ASSERT_NE(larger, nullptr);
    EXPECT_NE(atOnce, again);
    memory.Give(larger);
    EXPECT_EQ(memory.Kept(), 0);
    memory.Give(atOnce);
    memory.Give(again);
    EXPECT_EQ(memory.Kept(), 1) << "as many as it keeps";

    const auto until = std::chrono::steady_clock::now() + 5s;
    while (memory.Kept() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(memory.Kept(), 0);
    EXPECT_NE(memory.Take(4096), nullptr) << "and a later hash takes a new one";
}

} // namespace
} // namespace Corvel::Server
