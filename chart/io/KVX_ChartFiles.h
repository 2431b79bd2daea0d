#pragma once
// What the file routines of the chart read and write: the value table, the series and
// axes, the flags the settings file stores, the file names, and what the default files
// need to know of the chart's host. The component implements it; anything else that
// holds these parts is read and written the same way, without a window.
#include <cstdint>
#include <string>

#include "chart/model/KVX_Diverses.h"
#include "chart/model/KVX_Series.h"
#include "chart/model/KVX_StringArray.h"
#include "chart/model/KurvexTypes.h"

class QWidget;

class TKVX_ChartFiles {
public:
    virtual ~TKVX_ChartFiles() = default;

    // ---- table, series and axes ----
    virtual TKVX_StringArray& Values() = 0;
    virtual const TKVX_StringArray& Values() const = 0;
    virtual TKVX_Series& Series() = 0;
    virtual const TKVX_Series& Series() const = 0;
    virtual TKVX_XYAxis& XAxis() = 0;
    virtual TKVX_XYAxis& YAxis() = 0;
    virtual TKVX_ZAxis& ZAxis() = 0;
    virtual const TKVX_XYAxis& XAxis() const = 0;
    virtual const TKVX_XYAxis& YAxis() const = 0;
    virtual const TKVX_ZAxis& ZAxis() const = 0;

    // ---- flags ----
    virtual TKVX_GraphicType GraphicType() const = 0;
    // The reader's store of the type: no axis memory, no rebuild, no event.
    virtual void StoreGraphicTypeDirect(TKVX_GraphicType v) = 0;
    virtual TKVX_Dimension Dimension() const = 0;
    virtual void SetDimension(TKVX_Dimension v) = 0;
    virtual bool FirstColHeader() const = 0;
    virtual bool FirstRowHeader() const = 0;
    virtual void SetFirstColHeader(bool v) = 0;
    virtual void SetFirstRowHeader(bool v) = 0;
    virtual TKVX_HelpLines HelpLines() const = 0;
    virtual void SetHelpLines(TKVX_HelpLines v) = 0;
    virtual TKVX_Legend Legend() const = 0;
    virtual void SetLegend(TKVX_Legend v) = 0;
    virtual int32_t LegendSize() const = 0;
    virtual void SetLegendSize(int32_t v) = 0;
    virtual uint8_t LegendColCount() const = 0;
    virtual void SetLegendColCount(uint8_t v) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool v) = 0;
    virtual char DivChar() const = 0;
    virtual void SetDivChar(char v) = 0;

    // ---- file names ----
    virtual const std::string& DataFileName() const = 0;
    virtual void SetDataFileName(const std::string& v) = 0;
    virtual const std::string& LastSettingsFile() const = 0;
    virtual void SetLastSettingsFile(const std::string& v) = 0;

    // ---- the diagram after reading ----
    // While set, the picture is not laid out or drawn; clearing it asks for a repaint.
    virtual void SetReadingSettings(bool v) = 0;
    // Fits number and names of the series to the table and rebuilds the objects.
    virtual void SyncSeriesWithTable() = 0;
    // SyncSeriesWithTable, then a repaint.
    virtual void Redraw() = 0;

    // ---- default files ----
    virtual bool UseDefaultFiles() const = 0;
    virtual bool AutoSave() const = 0;
    virtual bool Designing() const = 0;
    virtual bool Destroying() const = 0;
    virtual const std::string& DefaultFilePrefix() const = 0;
    virtual void StoreDefaultFilePrefixDirect(const std::string& v) = 0;
    // Prefix + ".kxs" (or the converted name of an old settings file, once).
    virtual std::string DefaultSettingsFileName() = 0;
    virtual std::string DefaultDataFileName() const = 0;
    // The folder of the program file, with its final separator.
    virtual std::string ProgramDirectory() const = 0;
    // The current folder of the process (the designer's project folder), without one.
    virtual std::string CurrentDirectory() const = 0;
    // The prefix AutoSave gives: the owner's name, '_', the chart's name.
    virtual std::string AutomaticFilePrefix() const = 0;
    // The chart's name as the prefix dialog shows it.
    virtual std::string ComponentName() const = 0;
    // The window a dialog of the file routines belongs to; nullptr for none.
    virtual QWidget* DialogParent() = 0;

protected:
    TKVX_ChartFiles() = default;
    TKVX_ChartFiles(const TKVX_ChartFiles&) = default;
    TKVX_ChartFiles& operator=(const TKVX_ChartFiles&) = default;
};
