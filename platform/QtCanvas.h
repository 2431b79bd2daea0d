#pragma once
// The canvas over a QPainter: windows, QImage pictures, printer pages, SVG and PDF files.
// No anti-aliasing, so pixels are exact.
#include <memory>

#include "platform/Canvas.h"

class QPainter;
class QPaintDevice;
class QString;
class QFont;

class QtCanvas : public Canvas {
public:
    // Paints through an existing painter (not owned), e.g. inside a paint event.
    explicit QtCanvas(QPainter* painter);
    // Opens a painter of its own on the device and ends it on destruction.
    explicit QtCanvas(QPaintDevice* device);
    ~QtCanvas() override;

    // False when the painter could not be opened on the device; drawing then does nothing.
    bool Active() const;

    // Also restarts the dash pattern of a styled pen.
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void FillRect(const TRect& r) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void Draw(int x, int y, const QImage& picture) override;
    void StretchDraw(const TRect& r, const QImage& picture) override;
    void Lines(const TPoint* pairs, size_t segmentCount) override;
    void Rectangles(const TRect* rects, size_t count) override;
    void SetClipRect(const TRect& r) override;
    void ClearClip() override;
    void SetHatchScale(double scale) override;
    int DpiX() const override;
    int DpiY() const override;

    // The painter, with everything drawn so far on the device.
    QPainter* Painter() const;

private:
    struct Impl;
    void Init();

    std::unique_ptr<QPainter> owned_;
    QPainter* painter_;
    QPaintDevice* device_;
    std::unique_ptr<Impl> d_;
};

// The QFont a TFont stands for on a device of the given resolution.
QFont ToQFont(const TFont& font, int dpi = 96);
