#pragma once
// Tuning record held by the boot object; the editor may override its defaults.

struct GameConfig {
    float shoeApearTime = 0.2f;
    int NoRepeatNum = 3;
    float BarTime = 0.3f;
    int ShoeGridNum = 2;
};
