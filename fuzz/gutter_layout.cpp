// The gutter layout reader: any file reads or gives an error, and the layout rules can be
// checked on every layout it accepts, in bounded time.
#include "FuzzTarget.h"
#include "levels/GutterLayouts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const GutterLayouts::Result result = GutterLayouts::ReadText(Fuzz::Text(data, size), "fuzz.json");
    if (!result.Ok()) return 0;
    GutterLayouts::CheckLayout(result.layout, GutterLayouts::kRoomAfterStart);
    return 0;
}
