#include "skins/catalogue/SkinCatalogue.h"
#include "skins/model/SkinColors.h"
#include "skins/model/SkinModel.h"
#include "ui/kit/Theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Corvel {
namespace {

float HueApart(Color one, Color other) {
    const float apart = std::abs(one.ToHsv().x - other.ToHsv().x);
    return std::min(apart, 1.f - apart);
}

/// How far apart two colours look: the distance between them in CIE L*a*b*, where 2 is barely seen and 100 is black
/// from white.
float LooksApart(Color one, Color other) {
    const auto lab = [](Color c) {
        const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        const float r = linear(c.r);
        const float g = linear(c.g);
        const float b = linear(c.b);
        const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; };
        const float x = f((0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f);
        const float y = f(0.2126f * r + 0.7152f * g + 0.0722f * b);
        const float z = f((0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f);
        return Vector3(116.f * y - 16.f, 500.f * (x - y), 200.f * (y - z));
    };
    return Magnitude(lab(one) - lab(other));
}

// A zone is painted over the land, and its share of a country is read against the land's face and side.
TEST(SkinColors, EveryShippedSkinsPaintStandsApartFromTheLand) {
    constexpr float LeastApart = 25.f;
    for (const Ref<SkinModel>& skin : SkinCatalogue::Shipped().CreateSkins()) {
        for (int variant = 0; variant <= SkinColors::TwinLooks; ++variant) {
            const Color zone = variant == 0 ? skin->ZoneColor() : skin->TwinColors(variant).Zone;
            EXPECT_GT(LooksApart(zone, Kit::Tones::Land.face), LeastApart) << skin->Id() << " look " << variant;
            EXPECT_GT(LooksApart(zone, Kit::Tones::Land.shade), LeastApart) << skin->Id() << " look " << variant;
        }
    }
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
