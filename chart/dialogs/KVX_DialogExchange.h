#pragma once
// What goes between the chart's drawing area and its dialogs: the area dialog, the series
// dialog and the values dialog are filled from the chart's parts, and what the user chose
// goes back into them. The component opens the dialogs and decides what follows.
#include <functional>
#include <string>

#include "chart/model/KVX_Series.h"
#include "chart/model/KVX_StringArray.h"

class TKVX_GraphicArea;
class TKVX_GraphicAreaEditDlg;
class TKVX_SeriesEditRuntimeDlg;
class TKVX_ValuesEditDlg;

// ---- axis and area dialog ----
// The axes, the z axis, the dimension and the area's settings into the dialog.
void FillAreaDialog(TKVX_GraphicAreaEditDlg& dialog, const TKVX_GraphicArea& area);
// Everything the dialog holds into the area. Every number is converted first: a field that
// holds no number changes nothing (its conversion error passes on). When Log or Base of an
// axis changed, rebuild runs, else the area is repainted; then what automatic scaling chose
// goes back into the dialog without raising its apply events.
void ApplyAreaDialogTo(TKVX_GraphicArea& area, TKVX_GraphicAreaEditDlg& dialog, const std::function<void()>& rebuild);
// Online painting and the z axis, at once.
void ApplyAreaDialogLiveTo(TKVX_GraphicArea& area, const TKVX_GraphicAreaEditDlg& dialog);

// ---- series dialog ----
// The dialog filled from the lowest-numbered marked series; false when none is marked.
bool FillSeriesDialog(TKVX_SeriesEditRuntimeDlg& dialog, const TKVX_Series& series);
// The dialog's values into every marked series (in multi-edit only those whose box is
// ticked); the picture is drawn again when a series changed. Rebuilds nothing.
void ApplySeriesDialogTo(TKVX_GraphicArea& area, const TKVX_SeriesEditRuntimeDlg& dialog);

// ---- values dialog ----
void FillValuesDialog(TKVX_ValuesEditDlg& dialog, const TKVX_StringArray& values, const std::string& fileName,
                      char divChar, bool editMode);
// After OK: the separator (a code field without a number keeps it, with the conversion
// message) and, when the cells changed, the table, which then announces its change.
void TakeValuesDialog(const TKVX_ValuesEditDlg& dialog, TKVX_StringArray& values, char& divChar);
