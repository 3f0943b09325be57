// The save record reader: any stored text reads without a crash, and the record it gives
// writes a text that reads back whole and the same.
#include "FuzzTarget.h"
#include "frame/JsonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Frame::JsonData record;
    Frame::ReadJsonText(Fuzz::Text(data, size), record);
    Fuzz::Require(record.PlayerData.level >= 1 && record.PlayerData.level <= Frame::kMaxLevel);
    const std::string written = Frame::ToJsonText(record);
    Frame::JsonData again;
    Fuzz::Require(Frame::ReadJsonText(written, again).empty());
    Fuzz::Require(Frame::ToJsonText(again) == written);
    return 0;
}
