#pragma once
// The cell layout component: one printed page as named rectangular cells, each with its
// text, font, alignment, background and four borders, printed as one print job.
// Positions are floats in the chosen unit (printer pixels, cm, inches, page fractions).
#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "printcells/PCUtils.h"

class Printer;
class QTextDocument;
class TPrnCells;

class ECellError : public Exception {
public:
    using Exception::Exception;
};

enum : uint8_t { ckText = 0, ckPicture = 1, ckRichText = 2 };   // TCell::ContentKind
enum : uint8_t { bdLeft = 1, bdTop = 2, bdRight = 4, bdBottom = 8, bdOutline = 16, bdAll = 15 };

class TCell {
public:
    explicit TCell(TPrnCells* owner);
    ~TCell();
    TCell(const TCell&) = delete;
    TCell& operator=(const TCell&) = delete;

    uint8_t Alignment = taCenter;
    BrushData Brush;           // white, clear
    bool CheckBounds = true;   // the edge setters refuse an inverted rectangle
    FontData Font;
    uint8_t Layout = tlCenter;
    bool VerticalText = false;
    std::array<PenData, 4> Borders;   // left, top, right, bottom
    bool ShrinkToFit = false;
    // With ShrinkToFit and without WordWrap: the smallest character height (in the owner's
    // unit) the font shrinks to; a text that still does not fit is cut at the right, with an
    // ellipsis. 0: the font shrinks as far as it can and the text is clipped.
    float MinFontHeight = 0;
    bool Stretch = true;
    bool Visible = true;
    bool WordWrap = true;

    // Edges in the owner's unit; in mtPixels cut to whole numbers. Throw ECellError
    // ("Invalid property error - <name>.Left", ...) when CheckBounds refuses the value.
    float Left() const { return left_; }
    float Top() const { return top_; }
    float Right() const { return right_; }
    float Bottom() const { return bottom_; }
    float Width() const { return right_ - left_; }
    float Height() const { return bottom_ - top_; }
    void SetLeft(float v);
    void SetTop(float v);
    void SetRight(float v);
    void SetBottom(float v);
    void SetWidth(float v);
    void SetHeight(float v);

    const std::string& Text() const { return text_; }
    // Makes the cell a text cell (dropping a picture) holding text.
    void SetText(const std::string& text);
    uint8_t ContentKind() const { return contentKind_; }
    // A change drops the picture when the cell held none of text, and empties the text.
    void SetContentKind(uint8_t kind);
    // A picture cell showing picture; a formatted-text cell showing Qt rich text (HTML).
    void SetPicture(const QImage& picture);
    void SetRichText(const std::string& html);
    const QImage* Picture() const;
    const QTextDocument* RichText() const { return richText_.get(); }

    // Side 0-3: left, top, right, bottom; 4: all four.
    void SetBorder(int side, const PenData& pen);
    std::string Name() const;
    TPrnCells* Owner() const { return owner_; }

private:
    float Cut(float v) const;
    [[noreturn]] void Refuse(const char* property) const;
    void DropPicture();

    TPrnCells* owner_;
    float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    uint8_t contentKind_ = ckText;
    std::string text_;
    std::unique_ptr<QImage> picture_;
    std::unique_ptr<QTextDocument> richText_;
};

// What every new cell receives.
struct TCellDefaults {
    uint8_t Alignment = taCenter;
    BrushData Brush;
    FontData Font;
    uint8_t Layout = tlCenter;
    bool VerticalText = false;
    std::array<PenData, 4> Borders;
    bool ShrinkToFit = false;
    float MinFontHeight = 0;
    bool WordWrap = true;
};

class TPrnCells {
public:
    using TNotifyEvent = std::function<void(TPrnCells& sender)>;
    using TAddCellEvent = std::function<void(TPrnCells& sender, TCell& newCell)>;

    // The printer gives resolution and page size and takes the jobs; not owned.
    explicit TPrnCells(Printer& printer);
    ~TPrnCells();
    TPrnCells(const TPrnCells&) = delete;
    TPrnCells& operator=(const TPrnCells&) = delete;

    TNotifyEvent BeforePrint, DuringPrint, AfterPrint;
    TAddCellEvent OnAddCell;
    // Exceptions of these handlers are shown as the program shows uncaught errors; the
    // component goes on.
    bool PrintBordersLast = true;
    TCellDefaults Defaults;

    TMeasurement Measurement() const { return measurement_; }
    // Converts every cell's edges and font height to the new unit.
    void SetMeasurement(TMeasurement m);

    TCell& CreateCell(const std::string& name, float left, float top, float width, float height);
    // CreateCell, and the new cell becomes the only selected one.
    TCell& AddCell(const std::string& name, float left, float top, float width, float height);
    TCell& CellByName(const std::string& name) const;   // case-insensitive
    std::string CellName(const TCell* cell) const;
    size_t CellCount() const { return cells_.size(); }
    TCell& CellAt(size_t index) const { return *cells_.at(index).cell; }

    void Select(TCell* cell, bool exclusive);
    void Deselect(TCell* cell);   // nullptr empties the selection
    // Patterns separated by ";"; each selects, in creation order, the cells it matches.
    TCell* SelectByName(const std::string& patterns);
    TCell* SelectedCell(size_t index) const;
    size_t SelectedCount() const { return selection_.size(); }
    // Case-sensitive: "x*" prefix, "*x" suffix, "*x*" contains, "a*b" both ends, else exact.
    static bool NameMatches(const std::string& pattern, const std::string& name);

    void SplitCell(const std::string& name, const TSizeList& widths, const TSizeList& heights);
    void SplitCellRows(const std::string& name, const TSizeList& heights);
    void SplitCellCols(const std::string& name, const TSizeList& widths);
    // Replaces the first selected cell by a grid; on failure nothing changes but the
    // now empty selection.
    void SplitCellEx(const std::string& name, const TSizeList& widths, const TSizeList& heights, int rowCount,
                     int colCount);

    void SetFont(const std::string& fontName, TColor color, float height, uint8_t style);
    void SetBorders(uint8_t sides, TColor color, TPenStyle style, int width);
    void SetBordersEx(uint8_t sides, TColor color, TPenStyle style, int width, bool resetOthers);

    void DeleteCell(TCell* cell);   // nullptr deletes every selected cell
    void Clear();
    void ResetDefaults();

    float PageWidth() const;
    float PageHeight() const;
    struct PixelRect {
        int Left = 0, Top = 0, Right = 0, Bottom = 0, FontHeight = 0;
    };
    PixelRect CellRectPixels(const TCell& cell) const;

    // One print job of one page.
    void Print(const std::string& title);

private:
    struct Entry {
        std::string name;
        std::unique_ptr<TCell> cell;
    };
    size_t IndexOf(const TCell* cell) const;   // npos when not held
    void Notify(const TNotifyEvent& event);
    int MinFontPixels(const TCell& cell) const;
    void PrintContent(Canvas& canvas, const TCell& cell, const PixelRect& r);
    void PrintBorders(Canvas& canvas, const TCell& cell, const PixelRect& r);

    Printer& printer_;
    TMeasurement measurement_ = mtCentimeters;
    std::vector<Entry> cells_;
    std::vector<TCell*> selection_;
};
