#pragma once
// The chart component: a value table turned into a diagram of eight types in 2D or 3D.
// A program fills it with SetColCount, SetRowCount and SetCell and shows it with Redraw;
// user actions come back through the OnFoo callbacks (sender first, unset = nothing).
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

#include "chart/io/KVX_ChartFiles.h"
#include "chart/model/KVX_Builders.h"
#include "chart/model/KVX_Diverses.h"
#include "chart/view/KVX_GraphicArea.h"
#include "chart/model/KVX_Series.h"
#include "chart/model/KVX_StringArray.h"
#include "chart/model/KurvexTypes.h"
#include "platform/Color.h"
#include "platform/MouseClick.h"
#include "platform/MouseInput.h"

class TKVX_Host;
class TKVX_GraphicAreaEditDlg;
class TKVX_SeriesEditRuntimeDlg;
class TKVX_Statusbar;
class TKVX_Toolbar;

class TKurvex : public QWidget, public TKVX_ChartFiles {
    Q_OBJECT
public:
    using Event = std::function<void(TKurvex* sender)>;
    using MouseEvent = std::function<void(TKurvex* sender, TMouseButton button, TShiftState shift, int x, int y)>;
    using MouseMoveEvent = std::function<void(TKurvex* sender, TShiftState shift, int x, int y)>;
    using ProgressEvent = std::function<void(TKurvex* sender, const std::string& text)>;

    enum class TBorderStyle : uint8_t { None, Single };

    // A new chart: 300 x 200, a 1 x 1 table holding "0", type gtDots, one series 'Serie 0'.
    // Failures throw Exception("Fehler in TKurvex.Create").
    explicit TKurvex(QWidget* parent = nullptr);
    ~TKurvex() override;
    TKurvex(const TKurvex&) = delete;
    TKurvex& operator=(const TKurvex&) = delete;

    // Called by the host once the stored properties are applied: raises OnResize and
    // arranges the parts (then the default files are read).
    void Loaded();

    // Programming interface. The first three neither redraw nor raise events.
    void SetColCount(int32_t n);
    void SetRowCount(int32_t n);
    void SetCell(int32_t col, int32_t row, const std::string& text);   // index errors pass through
    void Redraw() override;

    // Owned parts. The setters copy the given object; they never take it over.
    TKVX_StringArray& Values() override { return values_; }
    const TKVX_StringArray& Values() const override { return values_; }
    void SetValues(const TKVX_StringArray& v);   // then SyncSeriesWithTable
    TKVX_Series& Series() override { return area_->Series(); }
    const TKVX_Series& Series() const override { return area_->Series(); }
    void SetSeries(const TKVX_Series& v);   // no repaint
    TKVX_XYAxis& XAxis() override { return area_->XAxis(); }
    TKVX_XYAxis& YAxis() override { return area_->YAxis(); }
    TKVX_ZAxis& ZAxis() override { return area_->ZAxis(); }
    const TKVX_XYAxis& XAxis() const override { return area_->XAxis(); }
    const TKVX_XYAxis& YAxis() const override { return area_->YAxis(); }
    const TKVX_ZAxis& ZAxis() const override { return area_->ZAxis(); }
    void SetXAxis(const TKVX_XYAxis& v) { XAxis().Assign(v); }
    void SetYAxis(const TKVX_XYAxis& v) { YAxis().Assign(v); }
    void SetZAxis(const TKVX_ZAxis& v) { ZAxis().Assign(v); }
    TKVX_GraphicArea& GraphicArea() { return *area_; }
    const TKVX_GraphicArea& GraphicArea() const { return *area_; }
    TKVX_Toolbar& Toolbar() { return *toolbar_; }
    const TKVX_Toolbar& Toolbar() const { return *toolbar_; }
    TKVX_Statusbar& Statusbar() { return *statusbar_; }
    const TKVX_Statusbar& Statusbar() const { return *statusbar_; }

    // Diagram type and dimension.
    TKVX_GraphicType GraphicType() const override { return graphicType_; }
    void SetGraphicType(TKVX_GraphicType v);
    // The settings reader's store of the type: no axis memory, no rebuild, no
    // OnGraphicTypeChanged; bar types are drawn flat.
    void StoreGraphicTypeDirect(TKVX_GraphicType v) override;
    TKVX_Dimension Dimension() const override { return area_->Dimension(); }
    void SetDimension(TKVX_Dimension v) override;

    // The table's header flags; the next SyncSeriesWithTable uses them.
    bool FirstColHeader() const override { return values_.FirstColHeader(); }
    bool FirstRowHeader() const override { return values_.FirstRowHeader(); }
    void SetFirstColHeader(bool v) override;
    void SetFirstRowHeader(bool v) override;

    // Drawing area settings.
    TKVX_HelpLines HelpLines() const override { return area_->HelpLines(); }
    void SetHelpLines(TKVX_HelpLines v) override { area_->SetHelpLines(v); }
    TKVX_Legend Legend() const override { return area_->Legend(); }
    void SetLegend(TKVX_Legend v) override { area_->SetLegend(v); }
    int32_t LegendSize() const override { return area_->LegendSize(); }
    void SetLegendSize(int32_t v) override;   // clamped to 10 ... 50
    uint8_t LegendColCount() const override { return area_->LegendColCount(); }
    void SetLegendColCount(uint8_t v) override;   // 0 becomes 1
    bool CanClickObjects() const { return area_->CanClickObjects(); }
    void SetCanClickObjects(bool v) { area_->SetCanClickObjects(v); }
    bool OnlinePainting() const { return area_->OnlinePainting(); }
    void SetOnlinePainting(bool v) { area_->SetOnlinePainting(v); }

    // The component's own Visible: true unless it was hidden on purpose, so a chart on a
    // window not shown yet counts as visible. show(), hide() and setVisible keep it in step.
    bool Visible() const override { return visible_; }
    void SetVisible(bool v) override;
    void setVisible(bool visible) override;

    // Background of the component; painting hands it on to the area and the series.
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v);

    // Settings kept for the default files, the settings file, the dialogs and the bars.
    bool AutoSave() const override { return autoSave_; }
    void SetAutoSave(bool v) { autoSave_ = v; }
    bool UseDefaultFiles() const override { return useDefaultFiles_; }
    const std::string& DefaultFilePrefix() const override { return defaultFilePrefix_; }
    const std::string& SettingsFilename() const { return settingsFilename_; }
    bool CanEditValues() const { return canEditValues_; }
    void SetCanEditValues(bool v) { canEditValues_ = v; }
    // The toolbar's VisibleButtons (the information button is always shown).
    TKVX_ToolbarButtons ToolbarButtons() const;
    void SetToolbarButtons(TKVX_ToolbarButtons v);
    bool ToolbarVisible() const { return toolbarVisible_; }
    void SetToolbarVisible(bool v);
    bool StatusbarVisible() const { return statusbarVisible_; }
    void SetStatusbarVisible(bool v);
    char DivChar() const override { return divChar_; }
    void SetDivChar(char v) override { divChar_ = v; }
    const std::string& DataFileName() const override { return dataFileName_; }
    void SetDataFileName(const std::string& v) override { dataFileName_ = v; }
    const std::string& LastSettingsFile() const override { return lastSettingsFile_; }
    void SetLastSettingsFile(const std::string& v) override { lastSettingsFile_ = v; }

    // Fits number and names of the series to the table and rebuilds the objects;
    // an invalid table is refused with a message and changes nothing.
    void SyncSeriesWithTable() override;
    // Throws away all drawing objects and builds them anew for the diagram type.
    void RebuildObjects();
    // Rescales an axis from the table (the axes' OnRangeChange).
    void AutoScaleAxis(TKVX_XYAxis* axis);
    // Log or Base of an axis changed: logarithms are taken when the objects are built.
    void AxisLogChanged();

    // The progress text of a rebuild (the status bar's third panel shows it at once).
    void ShowProgress(const std::string& text);
    const std::string& ProgressText() const { return progressText_; }

    // What a toolbar button does; then the buttons show the type and dimension.
    void ToolbarButtonClick(TKVX_ToolbarButton button);
    // Down and enabled state of the type and dimension buttons.
    void UpdateToolbarState();
    // The free-memory text of the status bar.
    void UpdateMemoryStatus();
    // The information dialog, modally.
    void ShowAbout();

    // ---- default files, host and values dialog ----
    // Switching the default files off with data in the table asks first ("&Ja" switches).
    void SetUseDefaultFiles(bool v);
    // With AutoSave the prefix is formed automatically: a change is refused with a message
    // unless the stored properties are being applied. A prefix that is no bare file-name
    // stem is refused too.
    void SetDefaultFilePrefix(const std::string& v);
    // Only for converting older stored windows: kept while a designer loads a chart
    // without prefix, otherwise cleared; ignored in run mode.
    void SetSettingsFilename(const std::string& v);
    // The designer's user edits SettingsFilename: it has no meaning any more.
    void EditSettingsFilename(const std::string& v);
    // The prefix as WriteState fixes it, without the setter's checks.
    void StoreDefaultFilePrefixDirect(const std::string& v) override { defaultFilePrefix_ = v; }
    // Prefix + ".kxs"; for an empty or blank prefix the file name of the old
    // SettingsFilename, with the conversion notice, which clears it.
    std::string DefaultSettingsFileName() override;
    std::string DefaultDataFileName() const override { return defaultFilePrefix_ + ".kxd"; }

    // The host (not owned; nullptr = run mode without a designer).
    TKVX_Host* Host() const { return host_; }
    void SetHost(TKVX_Host* host) { host_ = host; }
    bool Designing() const override;
    bool Loading() const;   // the stored properties are being applied
    bool Destroying() const override;
    // The host stores the component: fixes the prefix and writes the default files.
    void WriteState();

    // The values dialog on a copy of the table; OK takes the separator and, when the
    // cells changed, the table (then the diagram is rebuilt).
    void EditValues();
    // The series dialog for the marked series (filled from the lowest-numbered one);
    // without a marked series only a message. Raises OnBeforeEditSeries / OnAfterEditSeries.
    void EditSeries();
    // The open series dialog's values into the marked series; repaints, rebuilds nothing.
    void ApplySeriesDialog();
    // The axis and area dialog. Raises OnBeforeEditArea / OnAfterEditArea.
    void EditArea();
    // Everything the area dialog holds; rebuilds the objects when Log or Base of an axis
    // changed, else repaints. Nothing changes when a number field holds no number.
    void ApplyAreaDialog(TKVX_GraphicAreaEditDlg* dialog);
    // Online painting and the z axis from the area dialog, at once.
    void ApplyAreaDialogLive(TKVX_GraphicAreaEditDlg* dialog);

    // The picture export of the diagram: "Grafik exportieren", then a bitmap or metafile
    // to the clipboard or into a file.
    void CopyToClipboard();
    // Printing of the diagram on the chart's printer: OnBeforePrintGraphic, "Diagramm
    // drucken" and the print job, OnAfterPrintGraphic (also when the printing failed).
    void PrintGraphic();

    // Events.
    Event OnBeforeEditArea, OnAfterEditArea;
    Event OnBeforeEditSeries, OnAfterEditSeries;
    Event OnBeforeEditValues, OnAfterEditValues;
    Event OnBeforePrintGraphic, OnAfterPrintGraphic;
    Event OnGraphicTypeChanged;
    Event OnDimensionChanged;
    Event OnMarkedSeriesChanged;
    Event OnClick, OnDblClick;
    MouseEvent OnMouseDown, OnMouseUp;
    MouseMoveEvent OnMouseMove;
    Event OnResize;
    // Every change of the progress text, as it happens.
    ProgressEvent OnProgress;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // ---- what the file routines need besides the public settings ----
    void SetReadingSettings(bool v) override;
    std::string ProgramDirectory() const override;
    std::string CurrentDirectory() const override;
    std::string AutomaticFilePrefix() const override;
    std::string ComponentName() const override;
    QWidget* DialogParent() override { return this; }

    // What the diagram type change remembers of an axis, per family of types.
    struct AxisMemory {
        double Min = 0, Max = 10, Intervall = 1, Base = 2;
        bool Log = false;
        int32_t LabelFreq = 1;
    };
    static AxisMemory Remember(const TKVX_XYAxis& axis);
    static void Restore(TKVX_XYAxis& axis, const AxisMemory& memory);

    // The table, axes, series and objects as the builders see them.
    TKVX_BuildView BuildView();
    // One pass of RebuildObjects.
    void BuildObjectsOnce();

    // Places toolbar, status bar and drawing area in the component.
    void ArrangeParts();
    // OnResize, then ArrangeParts.
    void ResizeProcessing();

    // Clicks and mouse actions of the component and of its parts; a part's positions
    // arrive translated into the component's coordinates.
    template <class Part>
    void ForwardNotifications(Part* part);
    void ClickProcessing();
    void DblClickProcessing();
    void MouseDownProcessing(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMoveProcessing(TShiftState shift, int x, int y);
    void MouseUpProcessing(TMouseButton button, TShiftState shift, int x, int y);

    TKVX_StringArray values_;
    TKVX_GraphicArea* area_ = nullptr;   // child widgets, released with the component
    TKVX_Toolbar* toolbar_ = nullptr;
    TKVX_Statusbar* statusbar_ = nullptr;
    TClickTracker click_;

    TKVX_GraphicType graphicType_ = gtDots;
    AxisMemory xyXMemory_, xyYMemory_, categoryYMemory_;

    bool visible_ = true;
    TColor color_ = clBtnFace;
    TBorderStyle borderStyle_ = TBorderStyle::Single;
    bool autoSave_ = true;
    bool useDefaultFiles_ = false;
    std::string defaultFilePrefix_;
    std::string settingsFilename_;
    bool canEditValues_ = true;
    bool toolbarVisible_ = true;
    bool statusbarVisible_ = true;
    char divChar_ = ';';
    std::string dataFileName_;
    std::string lastSettingsFile_;

    TKVX_Host* host_ = nullptr;
    bool loaded_ = false;

    std::string progressText_;
    // A rebuild asked for while one runs is not nested (see RebuildObjects).
    bool rebuilding_ = false;
    bool rebuildPending_ = false;

    // Valid only while EditSeries runs.
    TKVX_SeriesEditRuntimeDlg* seriesDialog_ = nullptr;
};
