/*
 * Tests when stored values reach the disk, which keys the storage accepts and wipes, and how
 * listeners flush on leaving. Tests write values, trigger a save or not, and then simulate a
 * killed process to see what survived.
 */
#include "core/storage/VandorStorage.h"

#include "core/storage/PreferencesSaver.h"
#include "engine/async/Threads.h"
#include "engine/data/Preferences.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

// Holds its value back until the saver asks, so a stored 5 proves that the listener was called.
struct Buffered final : Object, IPreferencesPauseSaveListener {
    void OnBeforeAppPausePrefsSave() override { VandorStorage::SetInt("Buffered", 5); }
};

struct VandorStorageTest : EngineTest {
    static void KillAndRestart() {
        // Background work is finished before the loaded values are dropped; after that,
        // initialising has just the disk to read from.
        Background::Drain();
        Preferences::Unload();
        VandorStorage::Initialize();
    }
};

TEST_F(VandorStorageTest, WritesReachTheDiskOnceTheSaverRuns) {
    VandorStorage::SetInt("Early", 1);
    RunFrames();
    KillAndRestart();
    // A frame passed, but no saver was registered yet, so the value was lost with the process.
    EXPECT_FALSE(VandorStorage::HasKey("Early"));

    VandorStorage::SetBool("Flag", true);
    VandorStorage::SetString("Name", "Odile");
    PreferencesSaver::RegisterForUpdate();
    RunFrames();
    KillAndRestart();
    EXPECT_EQ(VandorStorage::GetInt("Flag"), 1);
    // The key list is one string joined by commas, which is why a key may not contain one.
    EXPECT_EQ(VandorStorage::GetString("VandorStorage.SavedKeys"), "Flag,Name");
}

TEST_F(VandorStorageTest, AKeyWithACommaChangesNothing) {
    EXPECT_THROW(VandorStorage::SetInt("a,b", 1), std::invalid_argument);
    EXPECT_FALSE(VandorStorage::HasKey("a,b"));
    EXPECT_TRUE(VandorStorage::SavedKeys().empty());
}

TEST_F(VandorStorageTest, WipingSparesKeysThatItDidNotWrite) {
    VandorStorage::SetInt("Own", 1);
    Preferences::SetInt("Foreign", 2);
    VandorStorage::DeleteStorage();
    EXPECT_EQ(Preferences::Keys(), std::vector<std::string>{"Foreign"});
}

TEST_F(VandorStorageTest, PausingAndQuittingFlushWhatListenersBuffer) {
    const auto listener = MakeRef<Buffered>();
    PreferencesSaver::Register(listener);
    PreferencesSaver::RegisterForUpdate();
    // The plus turns the lambda into a plain function pointer, giving both entries of the list the
    // same type.
    for (const auto leave : {+[] { Application::SetPaused(true); }, Engine::Shutdown}) {
        VandorStorage::DeleteKey("Buffered");
        // Saves the deletion, so a 5 found afterwards can't be left from the previous round.
        PreferencesSaver::ForceImmediateSave();
        leave();
        KillAndRestart();
        EXPECT_EQ(VandorStorage::GetInt("Buffered"), 5);
    }
}

} // namespace
} // namespace Corvel
