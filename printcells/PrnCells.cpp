/*
 * Implements a page layout made of named cells that are positioned in a chosen unit of measure and
 * painted onto a printer canvas. TPrnCells owns the cells through cells_, and selection_ holds
 * plain pointers into that list, so a cell has to leave the selection before it is erased.
 * Creating, selecting or splitting cells sets the selection, on which the font, border and delete
 * calls then act; with nothing selected, fonts and borders go to Defaults, which CreateCell copies
 * into new cells. Print converts the edges to pixels cell by cell and paints in list order, so
 * later cells cover earlier ones.
 */
#include "printcells/PrnCells.h"

#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "platform/Printer.h"
#include "platform/ProgramApplication.h"
#include "platform/Rounding.h"
#include "platform/StringUtil.h"

namespace {

// Answer of IndexOf for a cell that is not in the list; callers test for it before using the
// index.
constexpr size_t npos = static_cast<size_t>(-1);

// What a side is set to when SetBordersEx resets it on a selected cell: the clear style keeps it
// from being drawn.
const PenData kClearBorder{clBlack, 1, psClear};

}   // namespace

// ---- TCell ----

TCell::TCell(TPrnCells* owner) : owner_(owner) {}
// Defaulted in the source file, where QTextDocument is a complete type, as deleting richText_
// requires.
TCell::~TCell() = default;

// Pixel layouts hold whole pixels, cut toward zero: 10.7 becomes 10. Other units, and cells
// without an owner, keep their fraction.
float TCell::Cut(float v) const { return owner_ && owner_->Measurement() == mtPixels ? std::trunc(v) : v; }

void TCell::Refuse(const char* property) const
{
    throw ECellError("Invalid property error - " + Name() + "." + property);
}

// Moves the left edge alone, so the width changes. The check is against the current right edge: to
// move a cell from 0…10 to 20…30, set Right first, or Left = 20 is refused. Equal edges are
// allowed and give a width of zero.
void TCell::SetLeft(float v)
{
    v = Cut(v);
    if (CheckBounds && v > right_)
        Refuse("Left");
    left_ = v;
}

void TCell::SetTop(float v)
{
    v = Cut(v);
    if (CheckBounds && v > bottom_)
        Refuse("Top");
    top_ = v;
}

void TCell::SetRight(float v)
{
    v = Cut(v);
    if (CheckBounds && v < left_)
        Refuse("Right");
    right_ = v;
}

void TCell::SetBottom(float v)
{
    v = Cut(v);
    if (CheckBounds && v < top_)
        Refuse("Bottom");
    bottom_ = v;
}

// Keeps the left edge and moves the right one. The sum goes through Cut again: in pixels, left 5
// and width 10.7 give right 15. The sign is tested here so that the error names Width and not
// Right.
void TCell::SetWidth(float v)
{
    if (CheckBounds && v < 0)
        Refuse("Width");
    SetRight(left_ + v);
}

void TCell::SetHeight(float v)
{
    if (CheckBounds && v < 0)
        Refuse("Height");
    SetBottom(top_ + v);
}

void TCell::DropPicture()
{
    picture_.reset();
    richText_.reset();
}

// Turns the cell into a text cell whatever it held before, releasing a picture or rich text.
void TCell::SetText(const std::string& text)
{
    DropPicture();
    contentKind_ = ckText;
    text_ = text;
}

// Setting the kind the cell already has keeps its content. A real change empties the cell, so
// after switching to ckPicture the picture is null until SetPicture supplies one.
void TCell::SetContentKind(uint8_t kind)
{
    if (kind == contentKind_)
        return;
    if (contentKind_ != ckText)
        DropPicture();
    contentKind_ = kind;
    text_.clear();
}

void TCell::SetPicture(const QImage& picture)
{
    SetContentKind(ckPicture);
    richText_.reset();
    picture_ = std::make_unique<QImage>(picture);
}

// The HTML is read as UTF-8 up to the first zero byte, because it is passed on as a C string. The
// kind is set first, since a change of kind drops the old document.
void TCell::SetRichText(const std::string& html)
{
    SetContentKind(ckRichText);
    picture_.reset();
    richText_ = std::make_unique<QTextDocument>();
    richText_->setHtml(QString::fromUtf8(html.c_str()));
}

const QImage* TCell::Picture() const { return picture_.get(); }

// Sides are numbered 0 left, 1 top, 2 right, 3 bottom, the order PrintBorders reads them in; 4
// sets all four. Other numbers are ignored.
void TCell::SetBorder(int side, const PenData& pen)
{
    if (side == 4)
        Borders.fill(pen);
    else if (side >= 0 && side < 4)
        Borders[static_cast<size_t>(side)] = pen;
}

std::string TCell::Name() const { return owner_ ? owner_->CellName(this) : std::string(); }

// ---- TPrnCells ----

TPrnCells::TPrnCells(Printer& printer) : printer_(printer) {}
TPrnCells::~TPrnCells() = default;

// Linear search by address. The index holds only until the next insertion or removal, so callers
// look it up again each time.
size_t TPrnCells::IndexOf(const TCell* cell) const
{
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].cell.get() == cell)
            return i;
    return npos;
}

void TPrnCells::Notify(const TNotifyEvent& event)
{
    if (event)
        DeliverGuarded([&] {
            event(*this);
            return true;
        });
}

// Appends a cell formatted from Defaults and leaves the selection alone. The returned reference
// survives later growth of cells_, because the entries hold the cells by unique_ptr and only those
// pointers move.
TCell& TPrnCells::CreateCell(const std::string& name, float left, float top, float width, float height)
{
    for (const Entry& e : cells_)
        if (SameText(e.name, name))
            throw ECellError("Cell \"" + name + "\" already exists");
    cells_.push_back(Entry{name, std::make_unique<TCell>(this)});
    TCell& c = *cells_.back().cell;
    c.Alignment = Defaults.Alignment;
    c.Brush = Defaults.Brush;
    c.Font = Defaults.Font;
    c.Layout = Defaults.Layout;
    c.VerticalText = Defaults.VerticalText;
    c.Borders = Defaults.Borders;
    c.ShrinkToFit = Defaults.ShrinkToFit;
    c.MinFontHeight = Defaults.MinFontHeight;
    c.WordWrap = Defaults.WordWrap;
    // The edges start at 0: left and top go in unchecked, the sizes then checked.
    c.CheckBounds = false;
    c.SetLeft(left);
    c.SetTop(top);
    c.CheckBounds = true;
    c.SetWidth(width);
    c.SetHeight(height);
    // Raised once position, size and format are set, so the handler sees the finished cell and can
    // still change it.
    if (OnAddCell)
        DeliverGuarded([&] {
            OnAddCell(*this, c);
            return true;
        });
    return c;
}

// The new cell becomes the whole selection, so a SetFont or SetBorders that follows applies to it
// alone.
TCell& TPrnCells::AddCell(const std::string& name, float left, float top, float width, float height)
{
    TCell& c = CreateCell(name, left, top, width, height);
    Select(&c, true);
    return c;
}

TCell& TPrnCells::CellByName(const std::string& name) const
{
    for (const Entry& e : cells_)
        if (SameText(e.name, name))
            return *e.cell;
    throw ECellError("Cell \"" + name + "\" not found");
}

std::string TPrnCells::CellName(const TCell* cell) const
{
    const size_t i = IndexOf(cell);
    if (i == npos)
        throw ECellError("Invalid cell");
    return cells_[i].name;
}

// The selection keeps the order of selecting and holds a cell once. Its first entry matters: it is
// the cell the split methods work on. A null cell with exclusive just clears the selection.
void TPrnCells::Select(TCell* cell, bool exclusive)
{
    if (exclusive)
        selection_.clear();
    if (cell && std::find(selection_.begin(), selection_.end(), cell) == selection_.end())
        selection_.push_back(cell);
}

void TPrnCells::Deselect(TCell* cell)
{
    if (!cell)
        selection_.clear();
    else
        selection_.erase(std::remove(selection_.begin(), selection_.end(), cell), selection_.end());
}

// A star at the start, at the end, at both, or one inside stands for any text. An inner star
// counts only when neither end has one: "*A*B" looks for names ending in the literal "A*B". A lone
// "*" leaves an empty suffix, which matches every name, while "**" leaves an empty middle and
// matches none.
bool TPrnCells::NameMatches(const std::string& pattern, const std::string& name)
{
    enum Kind { Exact, Prefix, Suffix, Contains, Split } kind = Exact;
    std::string p = pattern;
    size_t splitAt = 0;   // 1-based position of the inner star
    if (!p.empty() && p.front() == '*') {
        p.erase(0, 1);
        kind = Suffix;
    }
    if (!p.empty() && p.back() == '*') {
        p.pop_back();
        kind = kind == Suffix ? Contains : Prefix;
    } else if (kind == Exact) {
        const size_t star = p.find('*');
        if (star != std::string::npos) {
            kind = Split;
            splitAt = star + 1;
        }
    }
    switch (kind) {
    case Exact: return name == p;
    case Prefix: return EmptyOrSame(p, LeftStr(name, p.size()));
    case Suffix: return EmptyOrSame(p, RightStr(name, p.size()));
    case Contains: return !p.empty() && name.find(p) != std::string::npos;
    case Split: {
        // For "AB*C", splitAt is 3 and the length 4, so head is "AB" and tail is "C". Both ends
        // are tested separately and may overlap: "AB*BC" also matches "ABC".
        const std::string head = LeftStr(p, splitAt - 1), tail = RightStr(p, p.size() - splitAt);
        return EmptyOrSame(head, LeftStr(name, head.size())) && EmptyOrSame(tail, RightStr(name, tail.size()));
    }
    }
    return false;
}

// Takes patterns separated by semicolons and replaces the selection. Cells are added pattern by
// pattern, in list order within each; one that matches twice is added once. Returns the first, or
// null when nothing matches.
TCell* TPrnCells::SelectByName(const std::string& patterns)
{
    selection_.clear();
    size_t pos = 0;
    // The <= lets an empty pattern through, from an empty string or after a final semicolon; it
    // matches only a cell with an empty name.
    while (pos <= patterns.size()) {
        size_t end = patterns.find(';', pos);
        if (end == std::string::npos)
            end = patterns.size();
        const std::string pattern = patterns.substr(pos, end - pos);
        for (const Entry& e : cells_)
            if (NameMatches(pattern, e.name))
                Select(e.cell.get(), false);
        pos = end + 1;
    }
    return SelectedCell(0);
}

TCell* TPrnCells::SelectedCell(size_t index) const { return index < selection_.size() ? selection_[index] : nullptr; }

void TPrnCells::SplitCell(const std::string& name, const TSizeList& widths, const TSizeList& heights)
{
    SplitCellEx(name, widths, heights, 0, 0);
}

// Splits into rows of full width. In percentages sizes are fractions of the split cell, so 1 is
// its whole width; in other units the width itself is passed. The fixed column count of 1 also
// keeps the "C" part out of the names.
void TPrnCells::SplitCellRows(const std::string& name, const TSizeList& heights)
{
    const TCell* p = SelectedCell(0);
    if (!p)
        throw ECellError("Invalid cell");
    SplitCellEx(name, {measurement_ == mtPercentage ? 1.0f : p->Width()}, heights, 0, 1);
}

void TPrnCells::SplitCellCols(const std::string& name, const TSizeList& widths)
{
    const TCell* p = SelectedCell(0);
    if (!p)
        throw ECellError("Invalid cell");
    SplitCellEx(name, widths, {measurement_ == mtPercentage ? 1.0f : p->Height()}, 1, 0);
}

// Replaces the first selected cell by a grid of new cells and selects those. They are formatted
// from Defaults, not from the old cell. Sizes beyond its edges are cut off: width 10 with columns
// (-3; 4) gives 0…4, 4…8 and 8…10. Sizes that add up to less leave the rest uncovered. A count
// other than 0 uses the first size of that list for all rows or columns.
void TPrnCells::SplitCellEx(const std::string& name, const TSizeList& widths, const TSizeList& heights, int rowCount,
                            int colCount)
{
    TCell* p = SelectedCell(0);
    if (!p)
        throw ECellError("Invalid cell");
    const int rows = rowCount != 0 ? rowCount : CountSizeList(heights);
    const int cols = colCount != 0 ? colCount : CountSizeList(widths);
    // An empty size list leaves the cell and the selection as they were.
    if (rows < 1 || cols < 1)
        return;
    selection_.clear();
    const bool percent = measurement_ == mtPercentage;
    // The old cell's edges are read once here; it stays in the list until the grid is complete.
    const float pLeft = p->Left(), pRight = p->Right(), pBottom = p->Bottom();
    const float pWidth = p->Width(), pHeight = p->Height();
    std::vector<TCell*> created;
    try {
        float y = p->Top();
        float h = 0;
        TSizeCursor rowCursor;
        for (int r = 1; r <= rows; ++r) {
            float x = pLeft;
            if (rowCount != 0)
                h = heights.empty() ? 0 : std::fabs(heights[0]);
            else
                NextSize(heights, rowCursor, h);   // an exhausted list keeps the last height
            // In percentages the list gives fractions of the split cell, while edges are fractions
            // of the page: 0.5 of a cell 0.4 high is 0.2.
            const float rowHeight = percent ? h * pHeight : h;
            TSizeCursor colCursor;
            float w = 0;
            TCell* last = nullptr;
            for (int c = 1; c <= cols; ++c) {
                // Two rows and three columns of "A" are named AR1C1 to AR2C3; a single row or
                // column adds no part. The old cell still exists, so a 1 by 1 split cannot reuse
                // its name: CreateCell would throw.
                std::string cellName = name;
                if (rows > 1)
                    cellName += "R" + std::to_string(r);
                if (cols > 1)
                    cellName += "C" + std::to_string(c);
                if (colCount != 0)
                    w = widths.empty() ? 0 : std::fabs(widths[0]);
                else
                    NextSize(widths, colCursor, w);
                TCell& cell = CreateCell(cellName, x, y, percent ? w * pWidth : w, rowHeight);
                created.push_back(&cell);
                selection_.push_back(&cell);
                last = &cell;
                if (cell.Bottom() > pBottom)
                    cell.SetBottom(pBottom);
                // Ending the row here also keeps x below pRight, so SetRight(pRight) is never
                // refused for the next cell.
                if (cell.Right() >= pRight) {
                    cell.SetRight(pRight);
                    break;
                }
                x = cell.Right();
            }
            y = last->Bottom();
            // An exact comparison is enough, because a row reaching too far was set to pBottom
            // itself just above.
            if (y == pBottom)
                break;
        }
    } catch (...) {
        // Undoes the split: the cells made so far are removed and the old one stays, with nothing
        // selected. The selection goes first, as it points to the cells about to be destroyed.
        selection_.clear();
        for (TCell* c : created) {
            const size_t i = IndexOf(c);
            if (i != npos)
                cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        throw;
    }
    // The old cell goes last, so that a failure before this point can leave it in place. From here
    // on p is invalid.
    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(IndexOf(p)));
}

// Without a selection this changes the defaults for cells created later, not existing ones. The
// height is in the layout's unit, and the pitch keeps its value.
void TPrnCells::SetFont(const std::string& fontName, TColor color, float height, uint8_t style)
{
    auto apply = [&](FontData& f) {
        f.Name = LeftStr(fontName, kMaxFontNameLength);
        f.Color = color;
        f.Height = height;
        f.Style = style;
    };
    if (selection_.empty())
        apply(Defaults.Font);
    for (TCell* c : selection_)
        apply(c->Font);
}

void TPrnCells::SetBorders(uint8_t sides, TColor color, TPenStyle style, int width)
{
    SetBordersEx(sides, color, style, width, false);
}

// Bit s of sides stands for border s. With resetOthers, the sides not named are cleared; otherwise
// they keep their pen.
void TPrnCells::SetBordersEx(uint8_t sides, TColor color, TPenStyle style, int width, bool resetOthers)
{
    const PenData pen{color, width, static_cast<uint8_t>(style)};
    if (selection_.empty()) {
        // Defaults describe a single cell, whose outline is all of its sides.
        if (sides & bdOutline)
            sides |= bdAll;
        for (int s = 0; s < 4; ++s) {
            if (resetOthers)
                Defaults.Borders[static_cast<size_t>(s)].Style = psClear;
            if (sides & (1 << s))
                Defaults.Borders[static_cast<size_t>(s)] = pen;
        }
        return;
    }
    if (sides & bdOutline) {
        // The outline is the box around the whole selection, and a side gets the pen only if it
        // lies on that box. For cells 0…5 and 5…10 side by side, the shared edge at 5 gets none.
        // Other bits in sides have no effect in this branch.
        float l = selection_[0]->Left(), t = selection_[0]->Top(), r = selection_[0]->Right(),
              b = selection_[0]->Bottom();
        for (const TCell* c : selection_) {
            l = std::min(l, c->Left());
            t = std::min(t, c->Top());
            r = std::max(r, c->Right());
            b = std::max(b, c->Bottom());
        }
        for (TCell* c : selection_) {
            const bool onOutline[4] = {c->Left() == l, c->Top() == t, c->Right() == r, c->Bottom() == b};
            for (size_t s = 0; s < 4; ++s) {
                if (onOutline[s])
                    c->Borders[s] = pen;
                else if (resetOthers)
                    c->Borders[s] = kClearBorder;
            }
        }
        return;
    }
    for (TCell* c : selection_)
        for (size_t s = 0; s < 4; ++s) {
            if (resetOthers)
                c->Borders[s] = kClearBorder;
            if (sides & (1 << s))
                c->Borders[s] = pen;
        }
}

// With null, deletes all selected cells. The list is copied and the selection cleared first, so it
// never points to destroyed cells; each index is looked up anew because an erase shifts those
// behind it.
void TPrnCells::DeleteCell(TCell* cell)
{
    if (!cell) {
        const std::vector<TCell*> doomed = selection_;
        selection_.clear();
        for (TCell* c : doomed)
            cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(IndexOf(c)));
        return;
    }
    const size_t i = IndexOf(cell);
    if (i == npos)
        throw ECellError("Invalid cell");
    Deselect(cell);
    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(i));
}

void TPrnCells::Clear()
{
    selection_.clear();
    cells_.clear();
    ResetDefaults();
}

void TPrnCells::ResetDefaults() { Defaults = TCellDefaults(); }

// Converts the edges and font heights of the existing cells with the printer's current resolution
// and page size. Going to pixels cuts the edges to whole numbers, so converting back need not give
// the old values.
void TPrnCells::SetMeasurement(TMeasurement m)
{
    if (m == measurement_)
        return;
    const TMeasurement old = measurement_;
    const int dx = printer_.DpiX(), dy = printer_.DpiY();
    const int ex = printer_.PageWidth() - 1, ey = printer_.PageHeight() - 1;
    // Must be set before the loop, because Cut asks for the new unit when the edges are stored.
    measurement_ = m;
    for (Entry& e : cells_) {
        TCell& c = *e.cell;
        float f = c.Font.Height;
        // A percentage font height is a fraction of the cell, so it is multiplied out while the
        // cell still has its old height, and divided by the new height after the edges are
        // converted.
        if (old == mtPercentage)
            f *= c.Height();
        f = ConvertMeasure(old, m, dy, ey, f);
        const bool check = c.CheckBounds;
        // Edges change one at a time and are briefly in mixed units: from inches to pixels at 600
        // dpi, a left of 2 becomes 1200 while the right is still 3, which the check would refuse.
        c.CheckBounds = false;
        const float l = c.Left(), t = c.Top(), r = c.Right(), b = c.Bottom();
        c.SetLeft(ConvertMeasure(old, m, dx, ex, l));
        c.SetTop(ConvertMeasure(old, m, dy, ey, t));
        c.SetRight(ConvertMeasure(old, m, dx, ex, r));
        c.SetBottom(ConvertMeasure(old, m, dy, ey, b));
        c.CheckBounds = check;
        // A cell without height keeps no meaningful fraction; its font height becomes 0.
        if (m == mtPercentage)
            f = c.Height() != 0 ? f / c.Height() : 0.0f;
        c.Font.Height = f;
    }
}

// Largest horizontal position in the current unit. For a page 2400 pixels wide that is 2399 in
// pixels and 1 in percentages.
float TPrnCells::PageWidth() const
{
    const int e = printer_.PageWidth() - 1;
    return ConvertMeasure(mtPixels, measurement_, printer_.DpiX(), e, static_cast<float>(e));
}

float TPrnCells::PageHeight() const
{
    const int e = printer_.PageHeight() - 1;
    return ConvertMeasure(mtPixels, measurement_, printer_.DpiY(), e, static_cast<float>(e));
}

// Each edge is rounded by itself rather than as position plus size, so cells sharing an edge meet
// on the same pixel. A percentage font height is scaled twice: 0.5 of a cell 0.1 high, on an
// extent of 3000, gives 150 pixels.
TPrnCells::PixelRect TPrnCells::CellRectPixels(const TCell& cell) const
{
    const int dx = printer_.DpiX(), dy = printer_.DpiY();
    const int ex = printer_.PageWidth() - 1, ey = printer_.PageHeight() - 1;
    PixelRect r;
    r.Left = Rnd(ConvertMeasure(measurement_, mtPixels, dx, ex, cell.Left()));
    r.Top = Rnd(ConvertMeasure(measurement_, mtPixels, dy, ey, cell.Top()));
    r.Right = Rnd(ConvertMeasure(measurement_, mtPixels, dx, ex, cell.Right()));
    r.Bottom = Rnd(ConvertMeasure(measurement_, mtPixels, dy, ey, cell.Bottom()));
    float f = cell.Font.Height;
    if (measurement_ == mtPercentage)
        f *= cell.Height();
    r.FontHeight = Rnd(ConvertMeasure(measurement_, mtPixels, dy, ey, f));
    return r;
}

int TPrnCells::MinFontPixels(const TCell& cell) const
{
    float f = cell.MinFontHeight;
    if (measurement_ == mtPercentage)
        f *= cell.Height();
    return Rnd(ConvertMeasure(measurement_, mtPixels, printer_.DpiY(), printer_.PageHeight() - 1, f));
}

void TPrnCells::PrintContent(Canvas& canvas, const TCell& cell, const PixelRect& r)
{
    const TRect rect{r.Left, r.Top, r.Right, r.Bottom};
    // White goes under any visible brush first, so a patterned one does not let earlier cells show
    // through its gaps.
    if (cell.Brush.Style != bsClear) {
        canvas.SetBrush(TBrush{clWhite, bsSolid});
        canvas.FillRect(rect);
    }
    ApplyBrushData(canvas, cell.Brush);
    TPen pen = canvas.Pen();
    // A clear pen keeps the rectangle from drawing an outline; borders are left to PrintBorders.
    // The brush is cleared afterwards, so the content starts without a fill.
    pen.style = psClear;
    canvas.SetPen(pen);
    canvas.Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom);
    TBrush brush = canvas.Brush();
    brush.style = bsClear;
    canvas.SetBrush(brush);
    ApplyFontData(canvas, cell.Font, r.FontHeight);
    switch (cell.ContentKind()) {
    case ckText:
        if (cell.VerticalText)
            DrawTextRotated(canvas, cell.Text(), rect, cell.ShrinkToFit, cell.Layout, cell.Alignment);
        else if (cell.ShrinkToFit && !cell.WordWrap && cell.MinFontHeight > 0)
            DrawTextFitted(canvas, cell.Text(), rect, MinFontPixels(cell), cell.Layout, cell.Alignment);
        else
            DrawTextInRect(canvas, cell.Text(), rect, cell.ShrinkToFit, cell.WordWrap, cell.Layout, cell.Alignment);
        break;
    case ckPicture: DrawPictureInRect(canvas, cell.Picture(), rect, cell.Layout, cell.Alignment, cell.Stretch); break;
    case ckRichText: DrawRichTextInRect(canvas, cell.RichText(), rect); break;
    default: break;
    }
}

// Each pen is applied before its line, because the line functions draw with the current pen. The
// span functions get the two sides that meet the line at its ends. Where lines still overlap, the
// later one lies on top.
void TPrnCells::PrintBorders(Canvas& canvas, const TCell& cell, const PixelRect& r)
{
    const TRect rect{r.Left, r.Top, r.Right, r.Bottom};
    const PenData& left = cell.Borders[0];
    const PenData& top = cell.Borders[1];
    const PenData& right = cell.Borders[2];
    const PenData& bottom = cell.Borders[3];
    int start = 0, length = 0;
    ApplyPenData(canvas, left);
    VertBorderSpan(left, top, bottom, rect, start, length);
    DrawVertLine(canvas, rect.Left, start, length);
    ApplyPenData(canvas, top);
    HorzBorderSpan(top, left, right, rect, start, length);
    DrawHorzLine(canvas, start, rect.Top, length);
    ApplyPenData(canvas, right);
    VertBorderSpan(right, top, bottom, rect, start, length);
    DrawVertLine(canvas, rect.Right, start, length);
    ApplyPenData(canvas, bottom);
    HorzBorderSpan(bottom, left, right, rect, start, length);
    DrawHorzLine(canvas, start, rect.Bottom, length);
}

// BeforePrint runs before the document is opened, and DuringPrint after all cells while it is
// still open for drawing. AfterPrint follows only a completed document: an exception in between
// aborts the job and is passed on.
void TPrnCells::Print(const std::string& title)
{
    Notify(BeforePrint);
    printer_.BeginDoc(title);
    try {
        Canvas& canvas = printer_.GetCanvas();
        for (const Entry& e : cells_) {
            if (!e.cell->Visible)
                continue;
            const PixelRect r = CellRectPixels(*e.cell);
            PrintContent(canvas, *e.cell, r);
            if (!PrintBordersLast)
                PrintBorders(canvas, *e.cell, r);
        }
        // A second pass puts all borders above all contents; otherwise the background of a later
        // cell can cover the border of a neighbour printed before it.
        if (PrintBordersLast)
            for (const Entry& e : cells_)
                if (e.cell->Visible)
                    PrintBorders(canvas, *e.cell, CellRectPixels(*e.cell));
        Notify(DuringPrint);
    } catch (...) {
        printer_.Abort();
        throw;
    }
    printer_.EndDoc();
    Notify(AfterPrint);
}
