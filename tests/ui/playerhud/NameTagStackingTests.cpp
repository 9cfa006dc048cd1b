#include "ui/playerhud/NameTagStacking.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvel {
namespace {

using testing::ElementsAreArray;
using testing::FloatEq;
using testing::Matcher;

struct StackingCase {
    std::string name;
    std::vector<NameTagBox> boxes;
    std::vector<float> lifts;
};

class NameTagStackingTest : public testing::TestWithParam<StackingCase> {};

TEST_P(NameTagStackingTest, LiftsOnlyWhatWouldCoverAnother) {
    const StackingCase& given = GetParam();
    std::vector<Matcher<float>> expected;
    for (const float lift : given.lifts) {
        expected.push_back(FloatEq(lift));
    }
    EXPECT_THAT(NameTagStacking::Lifts(given.boxes, 2.f), ElementsAreArray(expected));
}

// Boxes are 100 x 20 unless told otherwise; y counts up.
INSTANTIATE_TEST_SUITE_P(
    Crowds, NameTagStackingTest,
    testing::Values(
        StackingCase{"Alone", {{{50.f, 50.f}, {100.f, 20.f}}}, {0.f}},
        StackingCase{"SideBySide", {{{0.f, 50.f}, {100.f, 20.f}}, {{101.f, 50.f}, {100.f, 20.f}}}, {0.f, 0.f}},
        StackingCase{"FarApartInHeight", {{{0.f, 50.f}, {100.f, 20.f}}, {{0.f, 80.f}, {100.f, 20.f}}}, {0.f, 0.f}},
        // The higher player's tag goes over the other's, whatever the order that they come in.
        StackingCase{"TheHigherRises", {{{10.f, 60.f}, {100.f, 20.f}}, {{0.f, 50.f}, {100.f, 20.f}}}, {12.f, 0.f}},
        StackingCase{"OnOnePoint", {{{0.f, 50.f}, {100.f, 20.f}}, {{0.f, 50.f}, {100.f, 20.f}}}, {0.f, 22.f}},
        // A tag lifted over one may land on a third, and goes over that one too.
        StackingCase{"ThreeInAColumn",
                     {{{0.f, 50.f}, {100.f, 20.f}}, {{0.f, 55.f}, {100.f, 20.f}}, {{60.f, 75.f}, {100.f, 20.f}}},
                     {0.f, 17.f, 19.f}},
        StackingCase{"ANarrowTagBesideAWideOne",
                     {{{0.f, 50.f}, {300.f, 20.f}}, {{140.f, 55.f}, {40.f, 20.f}}, {{200.f, 55.f}, {40.f, 20.f}}},
                     {0.f, 17.f, 0.f}}),
    [](const testing::TestParamInfo<StackingCase>& info) { return info.param.name; });

} // namespace
} // namespace Corvel
