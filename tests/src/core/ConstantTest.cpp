#include "core/Constant.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

TEST(UITypeTest, NameIsThePartAfterTheLastSlash) {
    const UIType nested{"Prefabs/UI/GameUI"};
    EXPECT_EQ(nested.Path(), "Prefabs/UI/GameUI");
    EXPECT_EQ(nested.Name(), "GameUI");

    const UIType flat{"GameUI"};
    EXPECT_EQ(flat.Name(), "GameUI");

    const UIType trailingSlash{"Prefabs/UI/"};
    EXPECT_EQ(trailingSlash.Name(), "");

    EXPECT_EQ(Constant::FemaleEmojiUI.Name(), "FemaleEmojiUI");
}

TEST(ConstantTest, TextsKeepTheirOddSpelling) {
    EXPECT_EQ(Constant::sound.Sound_Excellent, "Exellent");
    EXPECT_EQ(Constant::tweenID.TweenID_HandShow, "HandShow ");
}

TEST(ConstantTest, ComboSoundPraisesCombosOfTwoOrMore) {
    const std::vector<std::pair<int, std::string_view>> cases = {
        {-1, ""},       {0, ""},         {1, ""},         {2, "Wow"},
        {3, "Good"},    {4, "Great"},    {5, "Exellent"}, {6, "Unbeliveable"},
        {7, "Amazing"}, {40, "Amazing"},
    };
    for (const auto& [comboNum, name] : cases)
        EXPECT_EQ(Constant::sound.ComboSound(comboNum), name) << "combo " << comboNum;
}

TEST(ConstantTest, BGMSoundNamesTracksOneToFive) {
    const std::vector<std::pair<int, std::string_view>> cases = {
        {0, ""}, {1, "BGM"}, {2, "BGM2"}, {3, "BGM3"}, {4, "BGM4"}, {5, "BGM5"}, {6, ""},
    };
    for (const auto& [track, name] : cases)
        EXPECT_EQ(Constant::sound.BGMSound(track), name) << "track " << track;
}
