// The metafile export: a settings file and its data file (as for fuzz_settings, split at
// the first zero byte) load into a fresh chart, whose diagram is written as an EMF in
// memory. Every record of the file must lie within it, and the header must count them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "chart/io/KVX_Export.h"
#include "chart/io/KVX_Settings.h"
#include "chart/widgets/Kurvex.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Dialogs.h"

namespace {

uint32_t U32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Aborts unless the records tile the file and the header's size and count are theirs.
void CheckRecords(const std::string& emf)
{
    if (emf.size() < 88 || U32(emf, 0) != 1)
        std::abort();
    size_t at = 0;
    uint32_t records = 0;
    while (at < emf.size()) {
        if (at + 8 > emf.size())
            std::abort();
        const uint32_t size = U32(emf, at + 4);
        if (size < 8 || size % 4 != 0 || size > emf.size() - at)
            std::abort();
        at += size;
        ++records;
    }
    if (U32(emf, 48) != emf.size() || U32(emf, 52) != records)
        std::abort();
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Dialogs().Clear();
    TKurvex chart;
    chart.resize(304, 204);
    fuzz::LoadSettingsInput(chart, data, size);
    std::string emf;
    try {
        emf = RenderMetafile(chart.GraphicArea());
    } catch (const std::exception&) {
        // an axis that cannot be drawn is reported by the export's caller
        return 0;
    }
    CheckRecords(emf);
    return 0;
}
