#include "chart/model/KVX_GraphicItems.h"

#include <algorithm>
#include <utility>

TKVX_Beam::TKVX_Beam(int32_t seriesIndex, double x1, double y1, double x2, double y2) : SeriesIndex(seriesIndex)
{
    LowCorner.X = std::min(x1, x2);
    LowCorner.Y = std::min(y1, y2);
    HighCorner.X = std::max(x1, x2);
    HighCorner.Y = std::max(y1, y2);
}

TKVX_Dot::TKVX_Dot(int32_t seriesIndex, double x, double y) : SeriesIndex(seriesIndex)
{
    Position.X = x;
    Position.Y = y;
}

TKVX_Line::TKVX_Line(int32_t seriesIndex, double x1, double y1, double x2, double y2) : SeriesIndex(seriesIndex)
{
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    StartPoint.X = x1;
    StartPoint.Y = y1;
    EndPoint.X = x2;
    EndPoint.Y = y2;
}

bool TKVX_Line::YAtX(double x, double& y) const
{
    const double x1 = StartPoint.X, y1 = StartPoint.Y, x2 = EndPoint.X, y2 = EndPoint.Y;
    y = 0;
    if (x1 == x2 || x < std::min(x1, x2) || x > std::max(x1, x2))
        return false;
    const double slope = (y2 - y1) / (x2 - x1);
    y = y1 + (x - x1) * slope;
    return true;
}

bool TKVX_Line::XAtY(double y, double& x) const
{
    const double x1 = StartPoint.X, y1 = StartPoint.Y, x2 = EndPoint.X, y2 = EndPoint.Y;
    x = 0;
    if (y1 == y2 || y < std::min(y1, y2) || y > std::max(y1, y2))
        return false;
    x = x1 + (y - y1) * (x2 - x1) / (y2 - y1);
    return true;
}
