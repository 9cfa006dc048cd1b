/*
 * Checks how a data model writes its values into key-value storage as text, and how it reads back
 * odd or damaged ones.
 */
#include "core/storage/VandorStorage.h"
#include "support/EngineTest.h"
#include "utils/saveddata/AbstractDataModel.h"

namespace Corvel {
namespace {

// Passes itself to the base as the model type and makes the accessors it needs public, so the
// tests can call them directly.
struct Diary : AbstractDataModel<Diary> {
    static constexpr std::string_view KeyPrefix = "Diary";

    using AbstractDataModel::GetBool, AbstractDataModel::GetDateTime, AbstractDataModel::GetLong;
    using AbstractDataModel::SetDateTime, AbstractDataModel::SetLong;
};

using AbstractDataModelTest = EngineTest;

TEST_F(AbstractDataModelTest, StoresUnderThePrefixInTheSavedForms) {
    Diary diary;
    diary.SetLong("Steps", -5);
    diary.SetDateTime("Woke", DateTime::UnixEpoch());
    VandorStorage::SetInt(Diary::GetKey("Flag"), 2);
    EXPECT_EQ(VandorStorage::GetString("Quorvin_Diary_Steps"), "-5");
    // The epoch's 621355968000000000 ticks plus 2 to the power 62, which marks the time as UTC.
    EXPECT_EQ(VandorStorage::GetString("Quorvin_Diary_Woke"), "5233041986427387904");
    EXPECT_EQ(Diary::Instance().GetDateTime("Woke").Kind(), DateTimeKind::Utc);
    // A stored 2 reads as false, not as the default of true.
    EXPECT_FALSE(diary.GetBool("Flag", true));
}

TEST_F(AbstractDataModelTest, DamagedValuesAreLoggedAndReadAsTheDefault) {
    // One value has a stray letter, the other is too large for 64 bits.
    for (const char* damaged : {"12x", "99999999999999999999"}) {
        VandorStorage::SetString(Diary::GetKey("Value"), damaged);
        EXPECT_EQ(Diary().GetLong("Value", 7), 7);
        EXPECT_EQ(Diary().GetDateTime("Value", DateTime::MaxValue()), DateTime::MaxValue());
        EXPECT_TRUE(TakeError("Quorvin_Diary_Value"));
    }
}

} // namespace
} // namespace Corvel
