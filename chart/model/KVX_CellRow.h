#pragma once
// One row of the value table: the texts of all its cells in one block of bytes, each cell
// a slice (offset, length) of it, so that a cell costs its bytes and one slice, not a heap
// block of its own. Offset is the type of the slices; a row whose bytes would not fit it
// fails with std::bad_alloc before anything changes, never by cutting a text.
//
// A text that fits the bytes of its cell is written over them; a longer one goes to the end
// of the block. The bytes left behind are counted and the block is compacted once they
// outnumber the live ones, so that a change costs O(1) bytes moved on average.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class Offset>
class TKVX_CellRowT {
public:
    struct Slice {
        Offset at;
        Offset size;
    };
    static constexpr size_t kMaxBytes = std::numeric_limits<Offset>::max();

    TKVX_CellRowT() = default;
    // n cells holding fill
    TKVX_CellRowT(size_t n, std::string_view fill) { Resize(n, fill); }
    TKVX_CellRowT(const TKVX_CellRowT& other) { CopyFrom(other); }
    TKVX_CellRowT(TKVX_CellRowT&& other) noexcept { Swap(other); }
    TKVX_CellRowT& operator=(TKVX_CellRowT other) noexcept
    {
        Swap(other);
        return *this;
    }
    ~TKVX_CellRowT() = default;

    void Swap(TKVX_CellRowT& other) noexcept
    {
        bytes_.swap(other.bytes_);
        std::swap(capacity_, other.capacity_);
        std::swap(used_, other.used_);
        std::swap(garbage_, other.garbage_);
        slices_.swap(other.slices_);
    }

    size_t Size() const { return slices_.size(); }
    // Valid until this row changes.
    std::string_view Cell(size_t col) const
    {
        const Slice s = slices_[col];
        return {bytes_.get() + s.at, s.size};
    }

    // The bytes in the block, those no cell uses any more, and the block's size.
    size_t UsedBytes() const { return used_; }
    size_t GarbageBytes() const { return garbage_; }
    size_t CapacityBytes() const { return capacity_; }

    void Set(size_t col, std::string_view text)
    {
        if (Inside(text)) {
            // The block may move or be written over on the way.
            const std::string copy(text);
            Set(col, copy);
            return;
        }
        Slice& s = slices_[col];
        const size_t n = text.size();
        const bool last = size_t(s.at) + s.size == used_;
        if (last && n <= s.size + (capacity_ - used_)) {
            // The last text of the block grows or shrinks where it stands.
            CopyBytes(bytes_.get() + s.at, text.data(), n);
            used_ = size_t(s.at) + n;
            s.size = static_cast<Offset>(n);
        } else if (!last && n <= s.size) {
            CopyBytes(bytes_.get() + s.at, text.data(), n);
            garbage_ += s.size - n;
            s.size = static_cast<Offset>(n);
        } else {
            Reserve(n);   // may move every text to a new block
            Slice& t = slices_[col];
            Forget(t);
            t = Slice{static_cast<Offset>(used_), static_cast<Offset>(n)};
            CopyBytes(bytes_.get() + used_, text.data(), n);
            used_ += n;
        }
        CompactIfWasteful();
    }

    // Grows with cells holding fill or drops cells at the end; growing is all or nothing.
    void Resize(size_t n, std::string_view fill)
    {
        const size_t old = slices_.size();
        if (n <= old) {
            for (size_t c = old; c-- > n;)   // from the right: a run at the end of the block frees it
                Forget(slices_[c]);
            slices_.resize(n);
            if (n == 0)
                used_ = garbage_ = 0;
            CompactIfWasteful();
            return;
        }
        std::string ownFill;
        if (Inside(fill)) {
            ownFill = fill;
            fill = ownFill;
        }
        const size_t add = n - old;
        if (fill.size() > 0 && add > kMaxBytes / fill.size())
            throw std::bad_alloc();
        Reserve(add * fill.size());
        slices_.resize(n);   // strong guarantee; the reserved bytes do no harm
        const size_t size = fill.size();
        if (size == 1)
            std::memset(bytes_.get() + used_, fill[0], add);
        for (size_t c = old; c < n; ++c) {
            slices_[c] = Slice{static_cast<Offset>(used_), static_cast<Offset>(size)};
            if (size != 1)
                CopyBytes(bytes_.get() + used_, fill.data(), size);
            used_ += size;
        }
    }

    // A new cell before col (col == Size() appends); all or nothing.
    void Insert(size_t col, std::string_view text)
    {
        if (Inside(text)) {
            const std::string copy(text);
            Insert(col, copy);
            return;
        }
        if (slices_.size() == slices_.capacity())
            slices_.reserve(std::max<size_t>(8, slices_.size() + slices_.size() / 2));
        Reserve(text.size());
        slices_.insert(slices_.begin() + static_cast<std::ptrdiff_t>(col),
                       Slice{static_cast<Offset>(used_), static_cast<Offset>(text.size())});
        CopyBytes(bytes_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }

    // Cannot fail.
    void Erase(size_t col) noexcept
    {
        Forget(slices_[col]);
        slices_.erase(slices_.begin() + static_cast<std::ptrdiff_t>(col));
        if (slices_.empty())
            used_ = garbage_ = 0;
        CompactIfWasteful();
    }

    void ShrinkToFit() noexcept
    {
        if (garbage_ > 0 || capacity_ > used_)
            Compact();
        slices_.shrink_to_fit();
    }

    bool operator==(const TKVX_CellRowT& other) const
    {
        if (slices_.size() != other.slices_.size())
            return false;
        for (size_t c = 0; c < slices_.size(); ++c)
            if (Cell(c) != other.Cell(c))
                return false;
        return true;
    }

    // Filling a fresh row in place (a data file's line): Prepare gives room for the bytes
    // and the cells, then every cell gets its slice with Place, from any thread, each cell
    // and each byte once.
    char* Prepare(size_t cells, size_t bytes)
    {
        if (bytes > kMaxBytes)
            throw std::bad_alloc();
        TKVX_CellRowT fresh;
        fresh.slices_.resize(cells);
        fresh.bytes_.reset(Allocate(bytes));
        fresh.capacity_ = std::max<size_t>(bytes, 1);
        fresh.used_ = bytes;
        Swap(fresh);
        return bytes_.get();
    }
    void Place(size_t col, size_t at, size_t size) noexcept
    {
        slices_[col] = Slice{static_cast<Offset>(at), static_cast<Offset>(size)};
    }

private:
    // The block lives in malloc's memory, so that a long row grows in place where it can
    // (a large block is moved by remapping its pages, not by copying them).
    struct Free {
        void operator()(char* p) const noexcept { std::free(p); }
    };
    using Bytes = std::unique_ptr<char, Free>;
    static char* Allocate(size_t n)
    {
        void* p = std::malloc(std::max<size_t>(n, 1));
        if (!p)
            throw std::bad_alloc();
        return static_cast<char*>(p);
    }

    // Blocks that never overlap. Most cell texts are short: copied in two fixed-size
    // pieces that may overlap each other, without a call.
    static void CopyBytes(char* to, const char* from, size_t n) noexcept
    {
        if (n >= 16 && n <= 32) {
            std::memcpy(to, from, 16);
            std::memcpy(to + n - 16, from + n - 16, 16);
        } else if (n >= 8 && n < 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4 && n < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n > 0 && n < 4) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        } else if (n > 32) {
            std::memcpy(to, from, n);
        }
    }

    bool Inside(std::string_view text) const
    {
        const std::less<const char*> before;
        return !text.empty() && bytes_ && !before(text.data(), bytes_.get())
            && before(text.data(), bytes_.get() + capacity_);
    }

    void Forget(const Slice& s) noexcept
    {
        if (size_t(s.at) + s.size == used_)
            used_ = s.at;   // the end of the block is free again at once
        else
            garbage_ += s.size;
    }

    // Room for extra bytes at the end of the block, or std::bad_alloc with nothing changed.
    void Reserve(size_t extra)
    {
        if (extra <= capacity_ - used_)
            return;
        if (used_ + extra - garbage_ > kMaxBytes || extra > kMaxBytes)
            throw std::bad_alloc();
        // Copied in one piece where the bound allows it, else compacted to make room.
        const bool whole = used_ + extra <= kMaxBytes;
        const size_t need = (whole ? used_ : used_ - garbage_) + extra;
        const size_t want = std::min(std::max({need, capacity_ + capacity_ / 2, size_t{16}}), kMaxBytes);
        if (whole) {
            // Grown where it stands if it can, else in one piece; the garbage is never
            // more than the live bytes for long.
            void* grown = std::realloc(bytes_.get(), want);
            if (!grown)
                throw std::bad_alloc();
            (void)bytes_.release();
            bytes_.reset(static_cast<char*>(grown));
            capacity_ = want;
            return;
        }
        Bytes bytes(Allocate(want));
        const size_t at = Repack(slices_, bytes_.get(), bytes.get());
        Install(std::move(bytes), want, at);
    }

    // Copies the texts of slices from one block to the start of another, one after the
    // other, and points the slices there. Returns the bytes copied.
    static size_t Repack(std::vector<Slice>& slices, const char* from, char* to) noexcept
    {
        size_t at = 0;
        for (Slice& s : slices) {
            CopyBytes(to + at, from + s.at, s.size);
            s.at = static_cast<Offset>(at);
            at += s.size;
        }
        return at;
    }

    void Install(Bytes bytes, size_t capacity, size_t used) noexcept
    {
        bytes_ = std::move(bytes);
        capacity_ = capacity;
        used_ = used;
        garbage_ = 0;
    }

    void CompactIfWasteful() noexcept
    {
        if (garbage_ > used_ - garbage_)
            Compact();
    }

    // Gives up quietly when memory is short: the garbage stays and nothing else changes.
    void Compact() noexcept
    {
        const size_t live = used_ - garbage_;
        Bytes bytes;
        if (live > 0) {
            bytes.reset(static_cast<char*>(std::malloc(live)));
            if (!bytes)
                return;
        }
        const size_t at = Repack(slices_, bytes_.get(), bytes.get());
        Install(std::move(bytes), live, at);
    }

    // Copied compacted, each slice anew.
    void CopyFrom(const TKVX_CellRowT& other)
    {
        const size_t live = other.used_ - other.garbage_;
        std::vector<Slice> slices(other.slices_);
        Bytes bytes(live > 0 ? Allocate(live) : nullptr);
        const size_t at = Repack(slices, other.bytes_.get(), bytes.get());
        Install(std::move(bytes), live, at);
        slices_ = std::move(slices);
    }

    Bytes bytes_;
    size_t capacity_ = 0;
    size_t used_ = 0;      // bytes_[0, used_) hold texts and garbage
    size_t garbage_ = 0;   // bytes in [0, used_) that no cell uses
    std::vector<Slice> slices_;
};

// The rows of the value table: 32-bit slices, up to 4 GB of text per row.
using TKVX_CellRow = TKVX_CellRowT<uint32_t>;
