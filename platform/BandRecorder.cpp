#include "platform/BandRecorder.h"

#include <algorithm>
#include <cstdlib>

#include <atomic>

#include "platform/Parallel.h"

namespace {

// At most this many shapes (a few MB) are kept back before they are painted.
constexpr size_t kRecordMaxShapes = size_t(1) << 16;
// Batches of smaller shapes (in pixels each, on average) are painted at once: keeping
// them back costs about what painting them does.
constexpr size_t kRecordMinShapePixels = 64;
// A band has at least this many rows.
constexpr int kMinBandRows = 16;
// How many of a batch's shapes its work is estimated from.
constexpr size_t kWorkSample = 64;
// Measured with tall bars on a 1000 x 700 picture: at about a million pixels 8 threads
// take as long as one, at four million half as long.
constexpr size_t kMinPixels = size_t(1) << 20;

std::atomic<size_t> g_minPixels{kMinPixels};

}   // namespace

bool BandRecorder::Banding() { return parallel::ThreadCount() > 1; }

size_t BandRecorder::MinPixels() { return g_minPixels.load(std::memory_order_relaxed); }

BandRecorder::ScopedMinPixels::ScopedMinPixels(size_t minPixels) : before_(g_minPixels.exchange(minPixels)) {}

BandRecorder::ScopedMinPixels::~ScopedMinPixels() { g_minPixels.store(before_); }

bool BandRecorder::Keeps(const LayerRows& rows, size_t count, size_t pixels) const
{
    // The first batch alone must be a job worth splitting.
    const size_t minPixels = MinPixels();
    return Banding() && rows.clip.height() >= 2 * kMinBandRows
        && pixels >= count * std::min(kRecordMinShapePixels, minPixels)
        && (!recorded_.empty() || pixels >= minPixels);
}

size_t BandRecorder::LinesWork(const QRect& clip, const TPoint* pairs, size_t segmentCount, const TPen& pen)
{
    const int64_t w = std::max(1, pen.width);
    const int64_t most = std::max(clip.width(), clip.height());
    const size_t step = std::max<size_t>(1, segmentCount / kWorkSample);
    int64_t sum = 0;
    for (size_t i = 0; i < segmentCount; i += step) {
        const TPoint a = pairs[2 * i], b = pairs[2 * i + 1];
        sum += std::min(std::max(std::abs(int64_t(b.x) - a.x), std::abs(int64_t(b.y) - a.y)), most) + 1;
    }
    return size_t(sum * w) * step;
}

size_t BandRecorder::RectsWork(const QRect& clip, const TRect* rects, size_t count, const TPen& pen)
{
    // A wide outline reaches w - 1 pixels beyond the area.
    const int64_t grow = pen.style == psClear ? 0 : std::max(1, pen.width) - 1;
    const size_t step = std::max<size_t>(1, count / kWorkSample);
    int64_t sum = 0;
    for (size_t i = 0; i < count; i += step) {
        const TRect& r = rects[i];
        sum += (std::min<int64_t>(std::abs(int64_t(r.Right) - r.Left), clip.width()) + grow)
            * (std::min<int64_t>(std::abs(int64_t(r.Bottom) - r.Top), clip.height()) + grow);
    }
    return size_t(sum) * step;
}

// The first batch kept back splits the rows of the clip into bands.
void BandRecorder::Start(const LayerRows& rows)
{
    rows_ = rows;
    const QRect& clip = rows.clip;
    const int height = clip.height();
    const int count = std::clamp(std::min(parallel::ThreadCount(), height / kMinBandRows), 1, 255);
    bands_.resize(size_t(count));
    rowBand_.resize(size_t(std::max(height, 0)));
    for (int k = 0; k < count; ++k) {
        Band& band = bands_[size_t(k)];
        band.top = clip.top() + int(int64_t(height) * k / count);
        band.bottom = clip.top() + int(int64_t(height) * (k + 1) / count);
        band.points.clear();
        band.rects.clear();
        std::fill(rowBand_.begin() + (band.top - clip.top()), rowBand_.begin() + (band.bottom - clip.top()),
                  uint8_t(k));
    }
}

void BandRecorder::Record(const LayerRows& rows, const Recorded& batch)
{
    if (recorded_.empty())
        Start(rows);
    recorded_.push_back(batch);
    for (const Band& band : bands_)
        starts_.push_back(BandStart{band.points.size(), band.rects.size()});
}

// The bands that rows y0 ... y1 may reach, a pen's width around them; false when none.
bool BandRecorder::BandsOf(int64_t y0, int64_t y1, int64_t w, size_t& first, size_t& last) const
{
    const int64_t top = rows_.clip.top();
    y0 = std::max<int64_t>(y0 - w, top);
    y1 = std::min<int64_t>(y1 + w, int64_t(rows_.clip.bottom()));
    if (y1 < y0)
        return false;
    first = rowBand_[size_t(y0 - top)];
    last = rowBand_[size_t(y1 - top)];
    return true;
}

void BandRecorder::RecordLines(const LayerRows& rows, const TPoint* pairs, size_t segmentCount, const TPen& pen,
                               uint32_t penPx, const QRect& view)
{
    Record(rows, Recorded{false, pen, TBrush{}, penPx, 0, view});
    const int64_t w = std::max(1, pen.width);
    size_t first = 0, last = 0;
    for (size_t i = 0; i < segmentCount; ++i) {
        const TPoint a = pairs[2 * i], b = pairs[2 * i + 1];
        if (!BandsOf(std::min(a.y, b.y), std::max(a.y, b.y), w, first, last))
            continue;   // nothing of it in the rows
        for (size_t k = first; k <= last; ++k) {
            bands_[k].points.push_back(a);
            bands_[k].points.push_back(b);
        }
    }
    shapes_ += segmentCount;
    if (shapes_ >= kRecordMaxShapes)
        Paint();
}

void BandRecorder::RecordRects(const LayerRows& rows, const TRect* rects, size_t count, const TPen& pen,
                               const TBrush& brush, uint32_t penPx, uint32_t fillPx, const QRect& view)
{
    Record(rows, Recorded{true, pen, brush, penPx, fillPx, view});
    const int64_t w = std::max(1, pen.width);
    size_t first = 0, last = 0;
    for (size_t i = 0; i < count; ++i) {
        const TRect& r = rects[i];
        if (!BandsOf(std::min(r.Top, r.Bottom), std::max(r.Top, r.Bottom), w, first, last))
            continue;
        for (size_t k = first; k <= last; ++k)
            bands_[k].rects.push_back(r);
    }
    shapes_ += count;
    if (shapes_ >= kRecordMaxShapes)
        Paint();
}

// The recorded batches, in their order, with the shapes of band k into its rows.
void BandRecorder::PaintBand(LayerWriter& writer, size_t k) const
{
    const Band& band = bands_[k];
    const size_t n = bands_.size();
    for (size_t j = 0; j < recorded_.size(); ++j) {
        const Recorded& r = recorded_[j];
        const BandStart start = starts_[j * n + k];
        const BandStart end
            = j + 1 < recorded_.size() ? starts_[(j + 1) * n + k] : BandStart{band.points.size(), band.rects.size()};
        writer.SetColours(r.runPx, r.fillPx);
        // Steps of a line outside the band's rows write nothing here.
        QRect view = r.view;
        view.setTop(std::max(view.top(), band.top));
        view.setBottom(std::min(view.bottom(), band.bottom - 1));
        writer.SetView(view);
        if (r.rects) {
            if (end.rects > start.rects)
                writer.Rects(band.rects.data() + start.rects, end.rects - start.rects, r.pen, r.brush);
        } else if (end.points > start.points) {
            writer.Lines(band.points.data() + start.points, (end.points - start.points) / 2, r.pen);
        }
    }
}

void BandRecorder::Paint()
{
    if (recorded_.empty())
        return;
    std::vector<LayerWriter> writers;
    writers.reserve(bands_.size());
    for (const Band& band : bands_)
        writers.emplace_back(
            LayerRows{rows_.bits, rows_.stride, QRect(rows_.clip.left(), band.top, rows_.clip.width(), band.bottom - band.top)});
    parallel::For(int(bands_.size()), [&](int k) { PaintBand(writers[size_t(k)], size_t(k)); });
    for (const LayerWriter& w : writers)
        written_.Add(w.Written());
    recorded_.clear();
    starts_.clear();
    for (Band& band : bands_) {
        band.points.clear();
        band.rects.clear();
    }
    shapes_ = 0;
}

WrittenArea BandRecorder::TakeWritten()
{
    const WrittenArea w = written_;
    written_ = WrittenArea{};
    return w;
}
