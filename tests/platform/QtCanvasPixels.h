#pragma once
// Small pictures and pixel sets for the tests of the Qt canvas.
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>

#include "platform/QtCanvas.h"

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGreen = 0xFF008000;

using PixelSet = std::set<std::pair<int, int>>;   // (x, y)

inline QImage Picture(int w, int h, QRgb fill = kWhite)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// A picture whose every pixel differs, so that inverting or combining shows everywhere.
inline QImage Colourful(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 53) & 0xFF, (x * y * 11 + 90) & 0xFF));
    return img;
}

inline PixelSet Changed(const QImage& img, QRgb background = kWhite)
{
    PixelSet s;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != background)
                s.insert({x, y});
    return s;
}

inline PixelSet Where(const QImage& img, QRgb colour)
{
    PixelSet s;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == colour)
                s.insert({x, y});
    return s;
}

inline PixelSet Box(int l, int t, int r, int b)
{
    PixelSet s;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            s.insert({x, y});
    return s;
}

inline PixelSet Minus(PixelSet a, const PixelSet& b)
{
    for (const auto& p : b)
        a.erase(p);
    return a;
}

// The bounding box of a pixel set as L, T, R, B (R and B exclusive).
inline TRect Bounds(const PixelSet& s)
{
    TRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const auto& [x, y] : s) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
    }
    return r;
}

inline void Paint(QImage& img, const std::function<void(QtCanvas&)>& draw)
{
    QtCanvas c(&img);
    draw(c);
}

inline TPen ThinPen(TColor colour, TPenStyle style = psSolid, TPenMode mode = pmCopy) { return TPen{colour, 1, style, mode}; }
