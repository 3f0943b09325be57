/*
 * Picks a clip name by combo size or track number, and gives an empty view for numbers without
 * one.
 */
#include "core/Constant.h"

std::string_view ConfigSound::ComboSound(int comboNum) const {
    switch (comboNum) {
    case 2:
        return Sound_Wow;
    case 3:
        return Sound_Good;
    case 4:
        return Sound_Great;
    case 5:
        return Sound_Excellent;
    case 6:
        return Sound_Unbeliveable;
    default:
        // The cases above take 2 to 6, so 9 gives Amazing and 1 gives the empty view.
        return comboNum >= 7 ? Sound_Amazing : std::string_view{};
    }
}

std::string_view ConfigSound::BGMSound(int track) const {
    switch (track) {
    case 1:
        return Sound_BGM;
    case 2:
        return Sound_BGM2;
    case 3:
        return Sound_BGM3;
    case 4:
        return Sound_BGM4;
    case 5:
        return Sound_BGM5;
    default:
        return {};
    }
}
