// The data-file reader: any bytes, with any separator, load or are refused with the
// table unchanged; a loaded table is checked, searched and written back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chart/model/KVX_StringArray.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    fuzz::Dialogs().Clear();
    const char divChar = static_cast<char>(data[0]);
    const uint8_t flags = data[1];
    const std::string path =
        fuzz::WriteInput("in.kxd", std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));

    TKVX_StringArray table;
    table.SetFirstRowHeader(flags & 1);
    table.SetFirstColHeader(flags & 2);
    table.SetValueOrientation(flags & 4 ? voCols : voRows);
    TKVX_StringArray before;
    before.Assign(table);
    try {
        if (table.LoadFromFile(path, divChar)) {
            if (!table.IsEqual(before))
                std::abort();   // a refused file leaves the table as it was
            return 0;
        }
    } catch (const Exception&) {
        return 0;
    }
    if (table.CheckValues()) {
        try {
            double min = 0, max = 0;
            (void)table.FindExtremes(table.FirstValueCol(), table.FirstValueRow(), table.ColCount() - 1,
                                     table.RowCount() - 1, min, max);
        } catch (const Exception&) {
        }
    }
    (void)table.FileText(divChar);
    return 0;
}
