#pragma once
// A canvas that records what is drawn on it as an enhanced metafile (EMF), the vector
// picture format office programs exchange. Coordinates are device pixels of a 96 dpi
// screen; text is measured as on the screen, so a layout computed on this canvas is the
// window's layout. Each GDI object (pen, brush, font) is created once per distinct state
// and kept until the end.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/Canvas.h"

class QtCanvas;

class EmfCanvas : public Canvas {
public:
    // A picture of width x height pixels; the header's bounds and frame cover exactly that.
    EmfCanvas(int width, int height);
    ~EmfCanvas() override;
    EmfCanvas(const EmfCanvas&) = delete;
    EmfCanvas& operator=(const EmfCanvas&) = delete;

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
    void SetClipRect(const TRect& r) override;
    void ClearClip() override;

    // Ends the recording (further drawing is ignored) and returns the complete file.
    const std::string& Finish();
    // Finish, then write the file through a temporary file and a rename; throws
    // Exception (see WriteFileAtomically) when it cannot be written.
    void SaveToFile(const std::string& fileName);

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    class Record;
    void Emit(Record& r);
    void FlushPolyline();
    void SelectPen();
    void SelectBrush();
    void SelectFont();
    void SelectMode(TPenMode mode);
    void SelectObject(uint32_t handle);
    void Choose(uint32_t handle, uint32_t& selected);
    uint32_t NewHandle();
    void EnsureRoom();
    void ReleaseObjects();
    void StretchBits(const TRect& dest, const QImage& picture);

    int width_, height_;
    std::string bytes_;
    uint32_t records_ = 0;
    bool finished_ = false;

    // Handle 0 belongs to the metafile itself.
    uint32_t nextHandle_ = 1;
    uint32_t maxHandle_ = 0;
    std::map<std::tuple<uint32_t, int, uint32_t>, uint32_t> pens_;           // style, width, colour
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, uint32_t> brushes_;   // style, colour, hatch
    std::map<std::tuple<int, int, uint8_t, uint8_t, std::string>, uint32_t> fonts_;
    // What the playing device has selected now; 0 = not known yet.
    uint32_t selPen_ = 0, selBrush_ = 0, selFont_ = 0;
    int64_t selTextColor_ = -1;
    int selRop_ = -1;
    bool clipped_ = false;
    std::tuple<uint32_t, uint32_t, uint32_t, int64_t, int> saved_;   // the selection when the clip began
    TRect clip_;

    // Connected LineTo calls are collected into one polyline.
    std::vector<TPoint> polyline_;
    TPen polylinePen_;
    TPoint polylineStart_;

    // Text measurement as on the screen.
    std::unique_ptr<QImage> probe_;
    std::unique_ptr<QtCanvas> measure_;
};
