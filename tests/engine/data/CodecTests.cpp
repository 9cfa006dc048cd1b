/*
 * Checks the codec helpers against fixed outputs and against their own inverses. Digests are
 * compared as hex, so those checks lean on Encoding as well as Crypto. Decoders report bad data as
 * an empty optional, which the tests keep apart from an empty result. No state passes between the
 * tests.
 */
#include "engine/data/codec/Compression.h"
#include "engine/data/codec/Crypto.h"
#include "engine/data/codec/Encoding.h"
#include "engine/data/codec/Guid.h"

#include <gtest/gtest.h>

namespace Corvel {
namespace {

TEST(Crypto, GivesThePublishedDigests) {
    EXPECT_EQ(Encoding::ToHex(Crypto::Sha1("abc"), /*upperCase=*/true), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_TRUE(Encoding::ToHex(Crypto::Sha256("")).starts_with("e3b0c44298fc1c14"));
    EXPECT_TRUE(Encoding::ToHex(Crypto::HmacSha256("Jefe", "what do ya want for nothing?")).starts_with("5bdcc146"));
    // One iteration and eight bytes of key, which is why sixteen hex digits come back.
    EXPECT_EQ(Encoding::ToHex(Crypto::DeriveKey("passwd", "salt", 1, 8)), "55f883313812e5ae");
}

TEST(Crypto, DecryptsOnlyWholeMessages) {
    const std::string key(Crypto::AesKeySize, 'k');
    const std::string iv(Crypto::AesBlockSize, 'v');
    // The text is exactly 16 bytes, one full AES block, so the round trip covers a message without
    // a partly filled last block.
    const std::string cipher = Crypto::EncryptAes("sixteen bytes ok", key, iv);
    EXPECT_EQ(Crypto::TryDecryptAes(cipher, key, iv), "sixteen bytes ok");
    EXPECT_FALSE(Crypto::TryDecryptAes(cipher.substr(1), key, iv));
    // A key of the wrong length throws, unlike damaged cipher text, which only yields no value.
    EXPECT_THROW(Crypto::EncryptAes("", "short", iv), std::invalid_argument);
}

TEST(Encoding, ReadsBothBase64Alphabets) {
    // The bits 11111011 11111111 split into 62, 63 and 60, which reach the two characters where
    // the alphabets differ. The URL form also drops the padding.
    EXPECT_EQ(Encoding::ToBase64("\xFB\xFF"), "+/8=");
    EXPECT_EQ(Encoding::ToBase64Url("\xFB\xFF"), "-_8");
    for (const std::string& bytes :
         {std::string(), std::string(1, '\0'), std::string("\xFB\xFF"), std::string("abc")}) {
        // The added newline must be skipped in decoding.
        EXPECT_EQ(Encoding::TryFromBase64(Encoding::ToBase64(bytes) + "\n"), bytes);
        EXPECT_EQ(Encoding::TryFromBase64(Encoding::ToBase64Url(bytes)), bytes);
    }
    // One character carries six bits, too few for a byte; "AA=A" has data after its padding;
    // braces belong to neither alphabet.
    for (const char* text : {"A", "AA=A", "{}{}"}) {
        EXPECT_FALSE(Encoding::TryFromBase64(text)) << text;
    }
}

TEST(Compression, RoundTripsAndRefusesCutOrOversizedInput) {
    const std::string plain(100'000, 'x');
    for (const auto format : {CompressionFormat::GZip, CompressionFormat::Deflate, CompressionFormat::Brotli}) {
        const std::string packed = Compression::Compress(plain, format);
        EXPECT_EQ(Compression::TryDecompress(packed, format), plain);
        // Empty input must come back as an empty string, since a missing value would mean failure.
        EXPECT_EQ(Compression::TryDecompress(Compression::Compress("", format), format), "");
        EXPECT_FALSE(Compression::TryDecompress(packed.substr(0, packed.size() - 2), format));
        // The limit is 99,999 bytes for 100,000 bytes of output, so going over by one is already
        // refused.
        EXPECT_FALSE(Compression::TryDecompress(packed, format, plain.size() - 1));
    }
}

TEST(Guid, IsFreshAndReadsBack) {
    const Guid guid = Guid::New();
    EXPECT_NE(guid, Guid::New());
    EXPECT_EQ(Guid::TryParse(guid.ToString()), guid);
    EXPECT_EQ(Guid::TryParse(guid.ToDigits()), guid);
    EXPECT_FALSE(Guid::TryParse("-" + guid.ToDigits()));
}

} // namespace
} // namespace Corvel
