#include "skins/catalogue/SkinCatalogue.h"
#include "skins/model/SkinColors.h"
#include "skins/model/SkinModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace Corvel {
namespace {

float HueApart(Color one, Color other) {
    const float apart = std::abs(one.ToHsv().x - other.ToHsv().x);
    return std::min(apart, 1.f - apart);
}

// A twin look goes where no other skin is, not to a fixed turn of the hue.
TEST(SkinColors, ATwinLookKeepsClearOfTheOtherSkins) {
    const Color red = Color::FromHsv(0.f, 0.62f, 1.f);
    struct Case {
        const char* name;
        std::vector<float> others;
        float emptyHue;
    };
    const Case cases[] = {
        {"all but magenta taken", {0.08f, 0.17f, 0.25f, 0.33f, 0.42f, 0.5f, 0.58f, 0.67f, 0.75f, 0.92f}, 0.83f},
        {"all but teal taken", {0.08f, 0.17f, 0.25f, 0.33f, 0.58f, 0.67f, 0.75f, 0.83f, 0.92f}, 0.45f},
    };
    for (const Case& c : cases) {
        std::vector<Color> others;
        for (const float hue : c.others) {
            others.push_back(Color::FromHsv(hue, 0.7f, 0.9f));
        }
        const auto twins = SkinColors::TwinZones(red, others);
        EXPECT_LT(HueApart(twins[0], Color::FromHsv(c.emptyHue, 1.f, 1.f)), 0.05f) << c.name;
    }
}

TEST(SkinColors, EveryShippedSkinsTwinLooksDifferFromItAndFromEachOther) {
    for (const Ref<SkinModel>& skin : SkinCatalogue::Shipped().CreateSkins()) {
        const Color own = skin->ZoneColor();
        for (int variant = 1; variant <= SkinColors::TwinLooks; ++variant) {
            const Color twin = skin->TwinColors(variant).Zone;
            EXPECT_GT(HueApart(twin, own), 0.08f) << skin->Id() << " twin " << variant;
            for (int before = 1; before < variant; ++before) {
                EXPECT_GT(HueApart(twin, skin->TwinColors(before).Zone), 0.04f)
                    << skin->Id() << " twins " << before << " and " << variant;
            }
        }
    }
}

} // namespace
} // namespace Corvel
