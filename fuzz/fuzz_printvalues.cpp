// The value table's print layout, as `kurvex print-values` drives it: a data file (as for
// fuzz_datafile: separator, flags, then the file) goes into the print dialog, which lays
// the table out on pages and prints it into a PDF document in memory; each laid-out page
// is walked cell by cell as the layout description reads it. Failures may be messages or
// the documented exceptions, never more.
//   flags bit 0, 1: first row / first column are headers; bit 2: one series per column;
//   bit 3: landscape; bit 4: the XY layout; bit 5: mirrored; bit 6: the next two bytes
//   are the data cells' width and height in millimetres (0 ... 255).
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>

#include "chart/dialogs/KVX_PrintValues.h"
#include "chart/model/KVX_StringArray.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Dialogs.h"
#include "platform/QtPrinter.h"

namespace {

template <class T>
T& Control(TKVX_PrintValuesDlg& dlg, const char* name)
{
    T* w = dlg.findChild<T*>(name);
    if (!w)
        std::abort();   // the dialog lost a control the tool sets
    return *w;
}

}   // namespace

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
    size_t at = 2;
    int cellWidth = -1, cellHeight = -1;
    if ((flags & 64) && size >= 4) {
        cellWidth = data[2];
        cellHeight = data[3];
        at = 4;
    }
    const std::string path =
        fuzz::WriteInput("in.kxd", std::string_view(reinterpret_cast<const char*>(data + at), size - at));

    TKVX_StringArray table;
    table.SetFirstRowHeader(flags & 1);
    table.SetFirstColHeader(flags & 2);
    table.SetValueOrientation(flags & 4 ? voCols : voRows);
    try {
        if (table.LoadFromFile(path, divChar))
            return 0;   // refused with a message
    } catch (const std::exception&) {
        return 0;
    }

    try {
        QtPrinter printer(fuzz::InputPath("out.pdf"), 150);   // never finished: no file
        TKVX_PrintValuesDlg dlg(nullptr, &printer);
        dlg.SourceTable().Assign(table);
        Control<QSpinBox>(dlg, "SpinEditCopies").setValue(1);
        Control<QRadioButton>(dlg, flags & 8 ? "RadioButtonQuerformat" : "RadioButtonHochformat").setChecked(true);
        Control<QRadioButton>(dlg, flags & 16 ? "RadioButtonXY" : "RadioButtonNormal").setChecked(true);
        Control<QCheckBox>(dlg, "CheckBoxSpiegeln").setChecked(flags & 32);
        if (cellWidth >= 0) {
            Control<QSpinBox>(dlg, "SpinEditDataCellWidth").setValue(cellWidth);
            Control<QSpinBox>(dlg, "SpinEditDatacellHeight").setValue(cellHeight);
        }
        dlg.Activate();
        // What the layout description reads of every cell of every page.
        volatile int64_t sum = 0;
        dlg.CellLayout().DuringPrint = [&sum](TPrnCells& layout) {
            for (size_t i = 0; i < layout.CellCount(); ++i) {
                const TCell& cell = layout.CellAt(i);
                const TPrnCells::PixelRect r = layout.CellRectPixels(cell);
                sum = sum + r.Left + r.Top + r.Right + r.Bottom + r.FontHeight + int64_t(cell.Text().size())
                    + int64_t(cell.Name().size());
            }
        };
        dlg.ButtonOKClick();
        (void)dlg.CurrentPageUsage();
    } catch (const std::exception&) {
        // a layout the page cannot hold is reported by the dialog's caller
    }
    return 0;
}
