/*
 * Keeps the drawing attributes of each series and chooses their colours. A new series takes the
 * palette colour of its position or, past the palette, a random one, and a new background
 * recolours the series that match it. Random colours come from the program-wide generator and are
 * compared with the background stored here.
 */
#include "chart/model/KVX_Series.h"

#include <algorithm>
#include <array>

#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/System.h"

namespace {

constexpr std::array<TColor, TKVX_Series::PaletteSize> kPalette{
    RGB(255, 0, 0),   RGB(0, 0, 255),   RGB(0, 255, 0),    RGB(0, 0, 0),     RGB(0, 255, 255),
    RGB(0, 0, 0),     RGB(0, 255, 0),   RGB(128, 0, 0),    RGB(128, 128, 0), RGB(0, 0, 128),
    RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128)};

constexpr TColor kRandomMarker = 0x02000000u;
constexpr TColor kMagenta = RGB(255, 0, 255);
constexpr TColor kSilver = RGB(192, 192, 192);

}   // namespace

void TKVX_Serie::SetDotWidth(int32_t v) { dotWidth_ = std::clamp<int32_t>(v, 2, 10); }

void TKVX_Serie::SetPenWidth(int32_t v) { penWidth_ = std::clamp<int32_t>(v, 1, 3); }

void TKVX_Serie::Assign(const TKVX_Serie& source)
{
    if (&source == this)
        return;
    fillColor_ = source.fillColor_;
    borderColor_ = source.borderColor_;
    penStyle_ = source.penStyle_;
    brushStyle_ = source.brushStyle_;
    dotWidth_ = source.dotWidth_;
    penWidth_ = source.penWidth_;
    marked_ = source.marked_;
    name_ = source.name_;
}

TKVX_Series::TKVX_Series()
{
    // The generator is seeded from the clock once per program, not per collection,
    // so that a second chart does not restart the sequence of the first.
    static const bool seeded = [] {
        GlobalRandom().Randomize();
        return true;
    }();
    (void)seeded;
}

TKVX_Series::~TKVX_Series()
{
    try {
        Clear();
    } catch (...) {
        // A destructor must not throw; the list is gone either way.
    }
}

// at() throws std::out_of_range for a c outside 0 ... 12; a negative c turns into a huge index in
// the cast and is caught the same way.
TColor TKVX_Series::PaletteColor(int c) { return kPalette.at(static_cast<size_t>(c)); }

void TKVX_Series::SetSeriesCount(int32_t n)
{
    if (n < 0)
        n = 0;
    if (n == SeriesCount())
        return;
    if (n < SeriesCount()) {
        items_.resize(static_cast<size_t>(n));
        return;
    }
    items_.reserve(static_cast<size_t>(n));
    while (SeriesCount() < n) {
        // The position is read anew for each series: growing from 12 to 14 gives the first new one
        // the last palette colour and the second a random colour.
        const int32_t c = SeriesCount();
        auto item = std::make_unique<TKVX_Serie>();
        const TColor color = c < PaletteSize ? kPalette[static_cast<size_t>(c)] : RandomColor();
        item->SetBorderColor(color);
        item->SetFillColor(color);
        items_.push_back(std::move(item));
    }
}

TKVX_Serie& TKVX_Series::Items(int32_t index)
{
    // Goes through the const overload so that the range check exists once. Casting const away is
    // allowed because this collection itself is not const here.
    return const_cast<TKVX_Serie&>(static_cast<const TKVX_Series*>(this)->Items(index));
}

const TKVX_Serie& TKVX_Series::Items(int32_t index) const
{
    if (index < 0 || index >= SeriesCount())
        throw EListError("Listenindex überschreitet das Maximum (" + IntToStr(index) + ")");
    return *items_[static_cast<size_t>(index)];
}

void TKVX_Series::Clear()
{
    Guarded("Fehler in TKVX_Series.Clear", [&] { items_.clear(); });
}

void TKVX_Series::Assign(const TKVX_Series& source)
{
    if (&source == this)
        return;
    // Brings both lists to the same length first, so the loop can index them without a check. The
    // background colour is not copied.
    SetSeriesCount(source.SeriesCount());
    for (int32_t i = 0; i < SeriesCount(); ++i)
        items_[static_cast<size_t>(i)]->Assign(*source.items_[static_cast<size_t>(i)]);
}

void TKVX_Series::Assign(const TKVX_Persistent* source)
{
    // The cast gives null for a null source as well as for another kind, and both change nothing.
    if (const auto* series = dynamic_cast<const TKVX_Series*>(source))
        Assign(*series);
}

void TKVX_Series::ClearMarks()
{
    for (auto& item : items_)
        item->SetMarked(false);
}

void TKVX_Series::SetBackgroundColor(TColor c)
{
    if (c == backgroundColor_)
        return;
    backgroundColor_ = c;
    for (auto& item : items_) {
        // Both old colours are read before either is replaced, because the comparisons below need
        // them. If both equal the background, they get the same d and the series stays
        // one-coloured.
        const TColor border = item->BorderColor();
        const TColor fill = item->FillColor();
        TColor d = RandomColor();
        if (border == c)
            item->SetBorderColor(d);
        // A two-coloured series stays two-coloured.
        if (border != fill)
            d = RandomColor();
        if (fill == c)
            item->SetFillColor(d);
    }
}

TColor TKVX_Series::RandomColor() const
{
    Random& random = GlobalRandom();
    for (int attempt = 0; attempt < 10; ++attempt) {
        const unsigned r1 = static_cast<unsigned>(random.Next(256));
        const unsigned r2 = static_cast<unsigned>(random.Next(256));
        const unsigned r3 = static_cast<unsigned>(random.Next(256));
        const TColor candidate = kRandomMarker | RGB(r1, r2, r3);
        if (candidate != backgroundColor_)
            return candidate;
    }
    // Reached after ten candidates equal to the background. Magenta, or silver on a magenta
    // background, differs from it in either case.
    return backgroundColor_ == kMagenta ? kSilver : kMagenta;
}
