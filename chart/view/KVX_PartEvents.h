#pragma once
// Notifications that the chart's parts (bars and drawing area) pass on to their owner.
// Mouse positions are in the sender's coordinates.
#include <functional>

#include "platform/MouseInput.h"

class QWidget;

using TKVX_NotifyEvent = std::function<void(QWidget* sender)>;
using TKVX_MouseEvent = std::function<void(QWidget* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TKVX_MouseMoveEvent = std::function<void(QWidget* sender, TShiftState shift, int x, int y)>;
