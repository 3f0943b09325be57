#pragma once
// Parameters of a coin burst: the coins burst out, hang a moment, then fly to their target.

struct BoomData {
    float boomTime = 0.4f;      // seconds of the burst move
    float boomRange = 200.0f;   // radius of the burst
    float delayTime = 0.2f;     // pause after the burst
    float maxOffsetTime = 0.5f; // largest random extra pause
    float flyTime = 0.8f;       // seconds of the flight to the target
};
