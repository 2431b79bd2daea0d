#pragma once
// The area's Building flag for the length of a scope: set at its start, and at its end,
// however it ends, given the value named (cleared, or what it was before).
#include "chart/view/KVX_GraphicArea.h"

class ScopedBuilding {
public:
    explicit ScopedBuilding(TKVX_GraphicArea& area, bool afterwards = false) : area_(area), afterwards_(afterwards)
    {
        area_.SetBuilding(true);
    }
    ~ScopedBuilding() { area_.SetBuilding(afterwards_); }
    ScopedBuilding(const ScopedBuilding&) = delete;
    ScopedBuilding& operator=(const ScopedBuilding&) = delete;

private:
    TKVX_GraphicArea& area_;
    bool afterwards_;
};
