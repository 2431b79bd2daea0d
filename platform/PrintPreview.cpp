/*
 * Shows a printout on screen by running the caller's painting code against a printer that draws
 * into an image, and keeps a small progress window for real print jobs. The page widget derives a
 * resolution from its own size on each paint event, has the page drawn at that resolution and
 * keeps the picture until page or resolution changes. Buttons, spin box, keys and wheel all end in
 * the widget's SetPage, which reports back through OnPageChanged. Pages count from 0 inside and
 * from 1 in the spin box.
 */
#include "platform/PrintPreview.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Printer.h"
#include "platform/QtCanvas.h"

namespace {

// One page of the printout as a picture: the printer's page, orientation and paper at
// another resolution. The layout code asks it what it would ask the printer.
class PreviewPagePrinter final : public Printer {
public:
    // The settings are copied, so what the painting code sets here does not reach the model. The
    // page keeps its physical size: 4800 dots at 600 dpi become 600 at 75 dpi.
    PreviewPagePrinter(const Printer& model, int dpiX, int dpiY)
        : orientation_(model.Orientation()), paper_(model.Paper()), copies_(model.Copies()), dpiX_(dpiX),
          dpiY_(dpiY), width_(Scaled(model.PageWidth(), dpiX, model.DpiX())),
          height_(Scaled(model.PageHeight(), dpiY, model.DpiY()))
    {}
    ~PreviewPagePrinter() override { EndPainter(); }

    static int Scaled(int pixels, int dpi, int modelDpi)
    {
        // Without a usable model resolution there is nothing to divide by, so the pixel count
        // stays as it is.
        if (modelDpi < 1)
            return std::max(1, pixels);
        // Calculated in double so that pixels * dpi cannot overflow an int. At least 1, because an
        // image without width or height cannot be painted on.
        return std::max(1, static_cast<int>(std::lround(static_cast<double>(pixels) * dpi / modelDpi)));
    }

    void BeginDoc(const std::string& title) override
    {
        if (printing_)
            throw Exception("Es läuft bereits ein Druckauftrag.");
        image_ = QImage(width_, height_, QImage::Format_RGB32);
        // A new QImage has undefined contents, so the paper has to be painted white.
        image_.fill(Qt::white);
        // QImage keeps dots per metre and an inch is 0.0254 m: 96 dpi gives 3780. Font sizes in
        // points follow this value, so text keeps its proportion to the page.
        image_.setDotsPerMeterX(static_cast<int>(std::lround(dpiX_ / 0.0254)));
        image_.setDotsPerMeterY(static_cast<int>(std::lround(dpiY_ / 0.0254)));
        if (!painter_.begin(&image_))
            throw Exception("Der Druckauftrag \"" + title + "\" konnte nicht gestartet werden.");
        canvas_ = std::make_unique<QtCanvas>(&painter_);
        title_ = title;
        // Set last: when the painter cannot start, no job counts as running.
        printing_ = true;
    }
    // A page of the preview is one page: what a job draws after it is not shown.
    void NewPage() override
    {
        if (!printing_)
            throw Exception("Eine neue Seite gibt es nur in einem Druckauftrag.");
        // The painter leaves image_, which thereby keeps the first page, and moves to a scratch
        // image of the same size and resolution, so that the layout code measures as before. It
        // must be ended first, also because a further page replaces scratch_.
        EndPainter();
        scratch_ = QImage(width_, height_, QImage::Format_RGB32);
        scratch_.setDotsPerMeterX(image_.dotsPerMeterX());
        scratch_.setDotsPerMeterY(image_.dotsPerMeterY());
        painter_.begin(&scratch_);
        canvas_ = std::make_unique<QtCanvas>(&painter_);
    }
    void EndDoc() override
    {
        EndPainter();
        printing_ = false;
    }
    void Abort() override
    {
        // Also works when no job was begun, as when the painting code throws before BeginDoc.
        // Page() is a null image afterwards.
        EndDoc();
        image_ = QImage();
    }
    bool Printing() const override { return printing_; }
    std::string Title() const override { return title_; }
    Canvas& GetCanvas() override
    {
        if (!printing_ || !canvas_)
            throw Exception("Die Druckerfläche gibt es nur in einem Druckauftrag.");
        // The reference holds only until NewPage, EndDoc or Abort, which destroy this canvas.
        return *canvas_;
    }
    int PageWidth() const override { return width_; }
    int PageHeight() const override { return height_; }
    int DpiX() const override { return dpiX_; }
    int DpiY() const override { return dpiY_; }
    TPrinterOrientation Orientation() const override { return orientation_; }
    void SetOrientation(TPrinterOrientation o) override { orientation_ = o; }
    int Copies() const override { return copies_; }
    void SetCopies(int copies) override { copies_ = copies; }
    TPrinterPaper Paper() const override { return paper_; }
    void SetPaper(TPrinterPaper paper) override { paper_ = paper; }
    bool Setup() override { return false; }

    const QImage& Page() const { return image_; }

private:
    void EndPainter()
    {
        // The canvas works on the painter and therefore goes first; the painter must end before
        // its image is replaced or destroyed. A second call does nothing, so the destructor may
        // follow EndDoc.
        canvas_.reset();
        if (painter_.isActive())
            painter_.end();
    }

    TPrinterOrientation orientation_;
    TPrinterPaper paper_;
    int copies_;
    int dpiX_, dpiY_;
    int width_, height_;
    QImage image_, scratch_;
    QPainter painter_;
    std::unique_ptr<QtCanvas> canvas_;
    std::string title_;
    bool printing_ = false;
};

// The current page on its sheet of paper, as large as the window allows.
class PageView final : public QWidget {
public:
    // The printer is kept by reference and must outlive the widget.
    PageView(Printer& printer, int pageCount, const PreviewPagePainter& paint, QWidget* parent)
        : QWidget(parent), printer_(printer), count_(pageCount), paint_(paint)
    {
        setObjectName(QStringLiteral("PreviewPage"));
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(240, 320);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(p);
    }

    int Page() const { return page_; }
    void SetPage(int page)
    {
        // With no pages the upper limit is 0 rather than -1, so the range stays valid and callers
        // need not check theirs.
        page = std::clamp(page, 0, std::max(0, count_ - 1));
        if (page == page_)
            return;
        page_ = page;
        update();
        if (OnPageChanged)
            OnPageChanged(page_);
    }
    std::function<void(int)> OnPageChanged;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (count_ < 1)
            return;
        QPainter p(this);
        // The sheet: the printable page centred on the paper.
        int paperW = 0, paperH = 0;
        // Both sides come in horizontal dots, so they can be swapped for landscape before the
        // height is converted to vertical dots.
        PaperSizePixels(printer_.Paper(), std::max(1, printer_.DpiX()), paperW, paperH);
        if (printer_.Orientation() == poLandscape)
            std::swap(paperW, paperH);
        paperH = static_cast<int>(std::lround(static_cast<double>(paperH) * printer_.DpiY() / std::max(1, printer_.DpiX())));
        paperW = std::max(paperW, printer_.PageWidth());
        paperH = std::max(paperH, printer_.PageHeight());
        const QRect room = rect().adjusted(10, 10, -10, -10);
        // The tighter direction decides. A sheet of 4960 x 7016 at 600 dpi in a room of 600 x 780
        // gives 0.111, hence 66 dpi and a sheet of 546 x 772. Rounding the resolution down keeps
        // the sheet inside the room.
        const double scale = std::min(static_cast<double>(room.width()) / paperW, static_cast<double>(room.height()) / paperH);
        const int dpiX = std::max(1, static_cast<int>(std::floor(printer_.DpiX() * scale)));
        const int dpiY = std::max(1, static_cast<int>(std::floor(printer_.DpiY() * scale)));
        const QSize sheet(PreviewPagePrinter::Scaled(paperW, dpiX, printer_.DpiX()),
                          PreviewPagePrinter::Scaled(paperH, dpiY, printer_.DpiY()));
        const QRect paper(room.left() + (room.width() - sheet.width()) / 2, room.top() + (room.height() - sheet.height()) / 2,
                          sheet.width(), sheet.height());
        p.fillRect(paper.translated(3, 3), QColor(64, 64, 64));
        p.fillRect(paper, Qt::white);
        Render(dpiX, dpiY);
        if (!failure_.isEmpty()) {
            p.drawText(paper.adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWordWrap, failure_);
            return;
        }
        p.drawImage(paper.left() + (paper.width() - shown_.width()) / 2, paper.top() + (paper.height() - shown_.height()) / 2,
                    shown_);
    }
    void wheelEvent(QWheelEvent* e) override
    {
        // A wheel notch is 120; turning away from the user is positive and goes back. A delta of
        // 240 moves two pages, one of 60 none.
        const int steps = e->angleDelta().y() / 120;
        if (steps != 0)
            SetPage(page_ - steps);
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        switch (e->key()) {
        case Qt::Key_PageDown:
        case Qt::Key_Down:
        case Qt::Key_Right: SetPage(page_ + 1); break;
        case Qt::Key_PageUp:
        case Qt::Key_Up:
        case Qt::Key_Left: SetPage(page_ - 1); break;
        case Qt::Key_Home: SetPage(0); break;
        case Qt::Key_End: SetPage(count_ - 1); break;
        // QWidget ignores the key, so it travels on to the dialog, where Escape closes the window.
        default: QWidget::keyPressEvent(e); return;
        }
        e->accept();
    }

private:
    // The page is drawn once for each page and size it is shown at.
    void Render(int dpiX, int dpiY)
    {
        if (shownPage_ == page_ && shownDpiX_ == dpiX && shownDpiY_ == dpiY)
            return;
        // Noted before painting, so a page that fails is not tried again at every repaint, only
        // when page or resolution changes.
        shownPage_ = page_;
        shownDpiX_ = dpiX;
        shownDpiY_ = dpiY;
        failure_.clear();
        PreviewPagePrinter target(printer_, dpiX, dpiY);
        try {
            paint_(page_, target);
            // The painting code may leave its job open; the painter has to be off the image before
            // the picture is taken.
            if (target.Printing())
                target.EndDoc();
            shown_ = target.Page();
        } catch (const std::exception& e) {
            // The error becomes text on the sheet instead of leaving the paint event, through
            // which Qt does not allow exceptions to pass.
            target.Abort();
            shown_ = QImage();
            failure_ = QString::fromStdString(ExceptionText(e));
        }
    }

    Printer& printer_;
    int count_;
    PreviewPagePainter paint_;
    int page_ = 0;
    int shownPage_ = -1, shownDpiX_ = 0, shownDpiY_ = 0;
    QImage shown_;
    QString failure_;
};

}   // namespace

void ShowPrintPreview(Printer& printer, int pageCount, const PreviewPagePainter& paintPage, const std::string& title,
                      QWidget* parent)
{
    pageCount = std::max(0, pageCount);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.resize(620, 800);

    // The dialog is the parent of the widgets and deletes them when it goes out of scope.
    auto* view = new PageView(printer, pageCount, paintPage, &dialog);
    auto* previous = new QToolButton(&dialog);
    previous->setObjectName(QStringLiteral("ButtonPreviousPage"));
    previous->setArrowType(Qt::LeftArrow);
    previous->setToolTip(QString::fromUtf8("Vorherige Seite"));
    auto* next = new QToolButton(&dialog);
    next->setObjectName(QStringLiteral("ButtonNextPage"));
    next->setArrowType(Qt::RightArrow);
    next->setToolTip(QString::fromUtf8("Nächste Seite"));
    auto* number = new QSpinBox(&dialog);
    number->setObjectName(QStringLiteral("PreviewPageNumber"));
    number->setRange(pageCount > 0 ? 1 : 0, std::max(pageCount, 0));
    number->setValue(pageCount > 0 ? 1 : 0);
    // Typing 12 reports 12 once the entry is finished, without drawing page 1 on the way.
    number->setKeyboardTracking(false);
    number->setEnabled(pageCount > 0);
    auto* count = new QLabel(&dialog);
    count->setObjectName(QStringLiteral("PreviewPageCount"));
    count->setText(pageCount > 0 ? QString::fromUtf8("von %1 Seiten").arg(pageCount)
                                 : QString::fromUtf8("Es gibt keine Seite zu drucken."));
    auto* close = new QPushButton(QString::fromUtf8("Schließen"), &dialog);
    close->setObjectName(QStringLiteral("ButtonClose"));
    // Otherwise Enter in the number field would press this button and close the preview.
    close->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(previous);
    bar->addWidget(new QLabel(QString::fromUtf8("Seite"), &dialog));
    bar->addWidget(number);
    bar->addWidget(count);
    bar->addWidget(next);
    bar->addStretch(1);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(bar);
    layout->addWidget(view, 1);

    auto enable = [=](int page) {
        previous->setEnabled(page > 0);
        next->setEnabled(page + 1 < pageCount);
    };
    // Done by hand, since the view starts on page 0 and reports only changes.
    enable(0);
    view->OnPageChanged = [=](int page) {
        // Keeps setValue from calling SetPage again for the page just set.
        const QSignalBlocker quiet(number);
        number->setValue(page + 1);
        enable(page);
    };
    QObject::connect(number, qOverload<int>(&QSpinBox::valueChanged), view, [=](int v) { view->SetPage(v - 1); });
    QObject::connect(previous, &QToolButton::clicked, view, [=] { view->SetPage(view->Page() - 1); });
    QObject::connect(next, &QToolButton::clicked, view, [=] { view->SetPage(view->Page() + 1); });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    view->setFocus();
    CurrentDialogs().RunModal(dialog);
}

PrintProgress::PrintProgress(int total, const std::string& title, QWidget* parent)
    : total_(total), dialog_(std::make_unique<QProgressDialog>(parent))
{
    dialog_->setObjectName(QStringLiteral("PrintProgress"));
    dialog_->setWindowTitle(QString::fromStdString(title));
    dialog_->setCancelButtonText(QString::fromUtf8("Abbrechen"));
    // A range of 0 to 0 would turn the bar into a busy indicator without progress.
    dialog_->setRange(0, std::max(1, total));
    dialog_->setMinimumDuration(0);
    // Reaching the maximum would otherwise reset and hide the window; it is to stay until this
    // object goes.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setWindowModality(Qt::WindowModal);
    Step(0);
}

// Defined here, where QProgressDialog is a complete type, as deleting it requires.
PrintProgress::~PrintProgress() = default;

bool PrintProgress::Step(int done)
{
    dialog_->setLabelText(QString::fromUtf8("Gedruckt: %1 von %2 Druckaufträgen").arg(done).arg(total_));
    dialog_->setValue(std::min(done, std::max(1, total_)));
    // Lets the window repaint and take a click on the cancel button while the caller's loop is
    // busy, so the question below comes after it. On false the caller has to stop by itself.
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}
