#pragma once
// The mouse as the suite's components report it, apart from the windowing library: the
// button of a press or release, and the shift state (keys held, buttons down, and
// whether the press is the second one of a double-click).
#include <cstdint>

#include "platform/SmallSet.h"

class QMouseEvent;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftStateMember : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = SmallSet<TShiftStateMember, uint8_t>;

// The button that went down or up with e; any further button of a mouse counts as the
// middle one.
TMouseButton MouseButtonOf(const QMouseEvent& e);
// Keys and buttons held during e; ssDouble for the press of a double-click.
TShiftState ShiftStateOf(const QMouseEvent& e);
