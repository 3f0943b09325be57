#pragma once
// What the panel stack asks of a panel: enter, pause, resume, exit, and show a counter.
#include <cstdint>
#include <vector>

#include "frame/DataTypes.h"

class IUIBase {
public:
    virtual ~IUIBase() = default;
    virtual void OnEnter() = 0;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;
    virtual void OnExit() = 0;
    virtual void UpdateInfo(Frame::DataType dataType, const std::vector<int32_t>& args) = 0;
};
