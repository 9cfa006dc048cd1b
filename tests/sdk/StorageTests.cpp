#include "core/storage/VandorStorage.h"
#include "engine/data/Enum.h"
#include "engine/data/Preferences.h"
#include "engine/data/codec/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "sdk/core/storage/CompressedFileSystem.h"
#include "sdk/core/storage/FileKeychainService.h"
#include "sdk/core/storage/StoredFileFormat.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Corvel::Sdk {
namespace {

namespace Fs = std::filesystem;

class SdkStorage : public EngineTest {
protected:
    Fs::path _keychainPath = Paths::Data("secrets/keychain.dat");
    Fs::path _path = Paths::Data("file.dat");
    std::shared_ptr<FileKeychainService> _keychain = std::make_shared<FileKeychainService>(_keychainPath);
    CompressedFileSystem _files{_keychain};
};

// A counter is kept between reads, so whatever changes the save under it must show on the very next read.
TEST_F(SdkStorage, ACounterShowsEveryChangeToTheSaveAtOnce) {
    constexpr std::string_view Key = "QuorvinTallix_GameCount";
    EXPECT_EQ(AnalyticsStorageHelper::GetGameCount(), 0);
    AnalyticsStorageHelper::IncrementGameCount();
    EXPECT_EQ(AnalyticsStorageHelper::GetGameCount(), 1);
    VandorStorage::SetInt(Key, 7);
    EXPECT_EQ(AnalyticsStorageHelper::GetGameCount(), 7);
    EXPECT_TRUE(Preferences::Save());
    Preferences::SetInt(Key, 9);
    EXPECT_EQ(AnalyticsStorageHelper::GetGameCount(), 9);
    Preferences::Unload();
    EXPECT_EQ(AnalyticsStorageHelper::GetGameCount(), 7);
    VandorStorage::DeleteStorage();
    EXPECT_EQ(AnalyticsStorageHelper::GetGameCount(), 0);
    Preferences::SetInt(Key, 4);
    EXPECT_EQ(AnalyticsStorageHelper::GetGameCount(), 4);
    Preferences::DeleteAll();
    EXPECT_EQ(AnalyticsStorageHelper::GetGameCount(), 0);
}

TEST_F(SdkStorage, EveryKindOfFileHasItsHeaderAndReadsBack) {
    const std::string text(300, 'x');
    for (const CompressionAlgo algo : Enum::Values<CompressionAlgo>()) {
        for (const bool isEncrypted : {false, true}) {
            Await(_files.WriteTextAsync(_path, text, algo, isEncrypted, {}));
            const std::string file = Files::Read(_path);
            const char options = static_cast<char>(static_cast<int>(algo) | (isEncrypted ? 0x30 : 0x20));
            EXPECT_EQ(file.substr(0, 6), (std::string{1, options, 44, 1, 0, 0}));
            EXPECT_EQ(file.substr(6, 32) == Crypto::Sha256(file.substr(0, 6) + file.substr(38)), !isEncrypted);
            EXPECT_EQ(Await(_files.ReadTextAsync(_path, {})), text);
        }
    }
}

TEST_F(SdkStorage, AnyFlippedBitIsDetected) {
    for (const std::string key : {"", "secret"}) {
        const std::string file = StoredFileFormat::Encode("coins=5", CompressionAlgo::None, key);
        for (std::size_t bit = 0; bit < file.size() * 8; ++bit) {
            std::string damaged = file;
            damaged[bit / 8] ^= static_cast<char>(1 << bit % 8);
            EXPECT_THROW(StoredFileFormat::Decode(damaged, "secret"), InvalidDataError) << bit;
        }
    }
}

TEST_F(SdkStorage, AnInterruptedWriteGivesTheLastCommittedFile) {
    _files.WriteText(_path, "old", CompressionAlgo::GZip, false);
    Fs::rename(_path, _path.string() + ".tmp.bak");
    Files::Replace(_path.string() + ".tmp", "half");
    EXPECT_THROW(_files.ReadText(_path), FileError);
    EXPECT_EQ(_files.ReadTextWithRecovery(_path), "old");
    EXPECT_FALSE(Files::Exists(_path.string() + ".tmp"));
}

TEST_F(SdkStorage, TheKeychainIsPrivateAndSurvivesARestart) {
    _files.WriteText(_path, "hidden", CompressionAlgo::None, true);
    EXPECT_EQ(Fs::status(_keychainPath).permissions(), Fs::perms::owner_read | Fs::perms::owner_write);
    EXPECT_EQ(Fs::status(_keychainPath.parent_path()).permissions(), Fs::perms::owner_all);
    EXPECT_EQ(CompressedFileSystem(std::make_shared<FileKeychainService>(_keychainPath)).ReadText(_path), "hidden");
    EXPECT_THROW(CompressedFileSystem().ReadText(_path), std::logic_error);
}

// The keychain of an installed game holds the key of every encrypted file: it reads back, and is written as it was.
TEST_F(SdkStorage, AKeychainOfAnEarlierVersionReadsAndIsRewrittenAsItWas) {
    Files::Replace(_keychainPath,
                   StoredFileFormat::Encode(R"({"keys":["b","ca"],"values":["2","été"]})", CompressionAlgo::None, ""));
    FileKeychainService keychain(_keychainPath);
    EXPECT_EQ(keychain.GetString("ca", ""), "été");
    EXPECT_TRUE(keychain.SetString("a", "1"));
    EXPECT_TRUE(keychain.DeleteKey("b"));
    EXPECT_EQ(CompressedFileSystem().ReadText(_keychainPath), R"({"keys":["a","ca"],"values":["1","été"]})");
    EXPECT_TRUE(keychain.DeleteKey("a") && keychain.DeleteKey("ca"));
    EXPECT_EQ(CompressedFileSystem().ReadText(_keychainPath), R"({"keys":[],"values":[]})");
}

TEST_F(SdkStorage, ADamagedKeychainIsSetAside) {
    for (const std::string& damaged :
         {std::string(), std::string("x"), StoredFileFormat::Encode("{no", CompressionAlgo::None, ""),
          StoredFileFormat::Encode(R"({"keys":["a","b"],"values":["1"]})", CompressionAlgo::None, ""),
          StoredFileFormat::Encode("{}", CompressionAlgo::None, ""),
          StoredFileFormat::Encode(R"({"keys":["a"]})", CompressionAlgo::None, ""),
          StoredFileFormat::Encode(R"({"values":["1"]})", CompressionAlgo::None, ""),
          StoredFileFormat::Encode(R"({"keys":null,"values":[]})", CompressionAlgo::None, ""),
          StoredFileFormat::Encode("null", CompressionAlgo::None, "")}) {
        Files::Delete(_keychainPath.parent_path());
        Files::Replace(_keychainPath, damaged);
        EXPECT_TRUE(FileKeychainService(_keychainPath).SetString("token", "new"));
        EXPECT_TRUE(TakeError("eychain at"));
        EXPECT_EQ(Files::Read(Files::List(_keychainPath.parent_path()).at(1)), damaged);
    }
}

} // namespace

} // namespace Corvel::Sdk
