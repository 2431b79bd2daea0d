/*
 * Connects the controls of a trainer window to the model and shows its map. Control changes update
 * the drawing parameters, the model or the replay settings; training reports back through the
 * model's callbacks. Maps are painted into the off-screen image bild_, and paintEvent merely
 * copies from it. gezeichnet_ remembers the area the last map covered, so that it can be wiped
 * later. A derived window has to build its controls, call Bind and then FormCreate.
 */
#include "som/NetzkartFormBase.h"

#include "platform/ProgramApplication.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/QtCanvas.h"
#include "platform/Rounding.h"
#include "platform/TextCodec.h"
#include "som/StringGrid.h"

namespace {
// Room for the largest square the scroll bars can place, whatever the window's size.
constexpr int kBildBreite = 1200;
constexpr int kBildHoehe = 900;

}   // namespace

const char* const TNetzkartFormBase::kSchrittMeldung = "Die Schrittweite muss mindestens 1 sein.";

TNetzkartFormBase::TNetzkartFormBase(const TNetzVariante& variante, QWidget* parent)
    : QWidget(parent), modell_(variante), bild_(kBildBreite, kBildHoehe, QImage::Format_ARGB32_Premultiplied)
{
    // The base constructor runs before a derived window builds its controls, so the substitutions
    // are installed by then.
    InstallFontSubstitutions();
    // A new QImage has undefined pixels, which paintEvent would otherwise show.
    bild_.fill(Qt::transparent);
}

TNetzkartFormBase::~TNetzkartFormBase() = default;

// Needs the finished controls, since it stores their pointers and looks for existing child labels.
// Everything else here that uses c_ relies on it.
void TNetzkartFormBase::Bind(const TNetzkartControls& controls)
{
    c_ = controls;
    // Labels size themselves to their captions, whatever width the font gives them.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->sizeHint().width() > label->width())
            label->resize(label->sizeHint().width(), label->height());
    connect(c_.EndBut, &QPushButton::clicked, this, [this] { EndButClick(); });
    connect(c_.LernIterationBut, &QPushButton::clicked, this, [this] { LernIterationButClick(); });
    connect(c_.ArrayOutBut, &QPushButton::clicked, this, [this] { ArrayOutButClick(); });
    connect(c_.ArrayIndexOutBut, &QPushButton::clicked, this, [this] { ArrayIndexOutButClick(); });
    // NumberEditChange is virtual, so a derived window's override receives the edit.
    connect(c_.NumberEdit, &QLineEdit::textChanged, this, [this] { NumberEditChange(); });
    connect(c_.StepEdit, &QLineEdit::textChanged, this, [this] { StepEditChange(); });
    connect(c_.IndexEdit, &QLineEdit::textChanged, this, [this] { IndexEditChange(); });
    connect(c_.NetzBreiteScroll, &QScrollBar::valueChanged, this, [this] { NetzBreiteScrollChange(); });
    connect(c_.NetzHorizontalScroll, &QScrollBar::valueChanged, this, [this] { NetzHorizontalScrollChange(); });
    connect(c_.NetzVertikalScroll, &QScrollBar::valueChanged, this, [this] { NetzVertikalScrollChange(); });
    connect(c_.NeuronenBreiteScroll, &QScrollBar::valueChanged, this, [this] { NeuronenBreiteScrollChange(); });
    connect(c_.InitialisierungsBreiteScroll, &QScrollBar::valueChanged, this,
            [this] { InitialisierungsBreiteScrollChange(); });
    connect(c_.SensitivitaetsScroll, &QScrollBar::valueChanged, this, [this] { SensitivitaetsScrollChange(); });

    // Reads the grid at the moment of the lookup, so the model keeps no copy of the radius table.
    modell_.RadiusZelle = [this](int row) { return c_.ARGrid->Cell(1, row); };
    modell_.OnFortschritt = [this](int t) { Fortschritt(t); };
    modell_.OnIteration = [this](int t) { IterationGelernt(t); };
    // The final map is drawn whether or not SelectOut is checked.
    modell_.OnFertig = [this] { NetzZeichnen(modell_.Netz); };
}

// Called from the derived constructor, where the virtual FormCreateEnde already reaches that
// class's override.
void TNetzkartFormBase::FormCreate()
{
    zeichnung_.NetzBreite = 200;
    zeichnung_.XVersatz = 312;
    zeichnung_.YVersatz = 200;
    zeichnung_.NeuronenBreite = 10;
    // Each position change runs its handler as a move by the user would.
    c_.NetzBreiteScroll->setValue(zeichnung_.NetzBreite);
    // Comes after the width, because the handler computes XVersatz from the bar position and half
    // of NetzBreite, replacing the value set above.
    c_.NetzHorizontalScroll->setValue(zeichnung_.XVersatz);
    c_.NetzVertikalScroll->setValue(zeichnung_.YVersatz);
    c_.NeuronenBreiteScroll->setValue(zeichnung_.NeuronenBreite);

    modell_.InitialisierungsBreite = 10;
    c_.InitialisierungsBreiteScroll->setValue(modell_.InitialisierungsBreite);

    zeichnung_.Sensitivitaet = 0.2;
    // Rounded because the bar holds whole hundredths: 0.2 becomes 20, and the handler turns it
    // back into 0.2.
    c_.SensitivitaetsScroll->setValue(Rnd(zeichnung_.Sensitivitaet * 100));

    schritt_ = 1;
    modell_.Anzahl = 2500;
    ausgabeIndex_ = 1;
    c_.ProgressBar->setMaximum(modell_.Anzahl);

    const TNetzVariante& v = modell_.Variante();
    for (int r = 1; r <= v.RadiusZeilen; ++r) {
        // Column 0 shows the iteration at which the row's range ends, 500 for row 1; the model
        // reads column 1 alone.
        c_.ARGrid->SetCell(0, r, IntToStr(500 * r));
        c_.ARGrid->SetCell(1, r, v.StartRadien[r - 1]);
    }

    FormCreateEnde();

    // The drawings made so far come before the window is first shown: none of them is seen.
    BildLoeschen();
}

void TNetzkartFormBase::EndButClick() { close(); }

void TNetzkartFormBase::LernIterationButClick()
{
    FensterNeuZeichnen();
    try {
        // Runs to the end inside the click. After a failure, the iterations already finished stay
        // in the history.
        modell_.Lernen(modell_.Netz);
    } catch (const std::exception& e) {
        CurrentDialogs().Error(ExceptionText(e));
    }
}

void TNetzkartFormBase::ArrayOutButClick() { Wiedergabe(); }

void TNetzkartFormBase::ArrayIndexOutButClick() { IterationAnzeigen(ausgabeIndex_); }

bool TNetzkartFormBase::EditZahl(QLineEdit* edit, int& value)
{
    const std::string text = EncodeText(edit->text());
    int32_t v = 0;
    if (!TryStrToInt(text, v)) {
        CurrentDialogs().Error(FormatMessage(kInvalidIntegerMessage, text));
        return false;
    }
    // Written only on success, so callers keep their previous value after a bad entry.
    value = v;
    return true;
}

void TNetzkartFormBase::StepEditChange()
{
    int v = 0;
    if (!EditZahl(c_.StepEdit, v))
        return;
    // A step below 1 would divide by zero during a run and never end a replay.
    if (v < 1) {
        CurrentDialogs().Error(kSchrittMeldung);
        return;
    }
    schritt_ = v;
}

void TNetzkartFormBase::IndexEditChange()
{
    int v = 0;
    // The range is not tested until IterationAnzeigen uses the index.
    if (EditZahl(c_.IndexEdit, v))
        ausgabeIndex_ = v;
}

bool TNetzkartFormBase::AnzahlUebernehmen()
{
    int v = 0;
    if (!EditZahl(c_.NumberEdit, v))
        return false;
    modell_.Anzahl = v;
    const int kapazitaet = modell_.Kapazitaet();
    if (modell_.Anzahl > kapazitaet) {
        modell_.Anzahl = kapazitaet;
        // Setting the text raises textChanged and re-enters this method with the capacity, which
        // passes the test, so the nesting ends there. With a capacity of 10000, an entry of 12000
        // becomes 10000.
        c_.NumberEdit->setText(QString::number(kapazitaet));
    }
    // A bar whose maximum equals its minimum would show as busy; keep it an empty bar.
    c_.ProgressBar->setMaximum(std::max(modell_.Anzahl, 1));
    return true;
}

void TNetzkartFormBase::NumberEditChange() { AnzahlUebernehmen(); }

void TNetzkartFormBase::NetzBreiteScrollChange()
{
    FensterNeuZeichnen();
    // The left and top edges stay, so the square grows to the right and downwards.
    zeichnung_.NetzBreite = c_.NetzBreiteScroll->value();
    NetzZeichnen(modell_.Netz);
}

void TNetzkartFormBase::NetzHorizontalScrollChange()
{
    FensterNeuZeichnen();
    const int links = c_.NetzHorizontalScroll->mapTo(this, QPoint(0, 0)).x();
    // The bar position marks the centre of the square. With the bar's left edge at 12, a value of
    // 312 and a width of 200, the square starts at 224.
    zeichnung_.XVersatz = Rnd(c_.NetzHorizontalScroll->value() + links - zeichnung_.NetzBreite * 0.5);
    NetzZeichnen(modell_.Netz);
}

void TNetzkartFormBase::NetzVertikalScrollChange()
{
    FensterNeuZeichnen();
    zeichnung_.YVersatz = c_.NetzVertikalScroll->value();
    NetzZeichnen(modell_.Netz);
}

void TNetzkartFormBase::NeuronenBreiteScrollChange()
{
    FensterNeuZeichnen();
    zeichnung_.NeuronenBreite = c_.NeuronenBreiteScroll->value();
    NetzZeichnen(modell_.Netz);
}

void TNetzkartFormBase::InitialisierungsBreiteScrollChange()
{
    FensterNeuZeichnen();
    modell_.InitialisierungsBreite = c_.InitialisierungsBreiteScroll->value();
    // Discards the trained weights and win counts of the current map; the stored history is
    // untouched.
    modell_.NetzInitialisieren(modell_.Netz);
    NetzZeichnen(modell_.Netz);
}

void TNetzkartFormBase::SensitivitaetsScrollChange()
{
    FensterNeuZeichnen();
    zeichnung_.Sensitivitaet = c_.SensitivitaetsScroll->value() * 0.01;
    NetzZeichnen(modell_.Netz);
}

void TNetzkartFormBase::ZeigeZaehler(int t)
{
    c_.CounterEdit->setText(QString::number(t));
    // Training and replay block the event loop, so an ordinary update would not appear until they
    // end.
    c_.CounterEdit->repaint();
    // The bar takes no value outside its range; it shows the nearest end instead.
    c_.ProgressBar->setValue(std::clamp(t, c_.ProgressBar->minimum(), c_.ProgressBar->maximum()));
    c_.ProgressBar->repaint();
}

void TNetzkartFormBase::Fortschritt(int t) { ZeigeZaehler(t); }

void TNetzkartFormBase::IterationGelernt(int t)
{
    if (c_.SelectOut->isChecked() && t % schritt_ == 0)
        AusgabeSchritt(t);
}

void TNetzkartFormBase::AusgabeSchritt(int) { NetzZeichnen(modell_.Netz); }

void TNetzkartFormBase::IterationAnzeigen(int n)
{
    if (!modell_.HistorieIndexGueltig(n)) {
        CurrentDialogs().Error(HistorieBereichMeldung(n, modell_.Kapazitaet()));
        return;
    }
    ZeigeZaehler(n);
    // Overwrites the working map, so later scroll bar changes redraw this iteration. The next run
    // initialises it anew.
    modell_.IterationLaden(n);
    NetzZeichnen(modell_.Netz);
}

void TNetzkartFormBase::Wiedergabe()
{
    if (schritt_ < 1)
        return;
    // Shows multiples of the step: with 1000 and 2500 iterations, 1000 and 2000 appear, but not
    // 2500.
    for (int64_t s = schritt_; s <= modell_.Anzahl; s += schritt_)
        IterationAnzeigen(static_cast<int>(s));
}

void TNetzkartFormBase::BildLoeschen()
{
    if (gezeichnet_.isEmpty())
        return;
    QPainter p(&bild_);
    // In the default mode, painting a transparent colour would leave the old pixels in place.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(gezeichnet_, Qt::transparent);
    gezeichnet_ = QRect();
}

void TNetzkartFormBase::FensterNeuZeichnen()
{
    // Relies on the remembered area and not on the drawing parameters, so callers may change those
    // afterwards.
    BildLoeschen();
    repaint();
}

void TNetzkartFormBase::NetzZeichnen(const TNetz& netz)
{
    // Wiping the old picture and drawing the new one are shown in one repaint of the
    // part they cover; the rest of the window does not change.
    const QRect alt = gezeichnet_;
    BildLoeschen();
    TRect r;
    {
        QtCanvas canvas(&bild_);
        // The :: is needed because the member of the same name hides the free function.
        r = ::NetzZeichnen(canvas, netz, zeichnung_);
    }
    // TRect's right and bottom edges are exclusive, while QRect's corner points are inclusive:
    // edges 10 and 31 cover columns 10 to 30.
    gezeichnet_ = QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)).intersected(bild_.rect());
    const QRect bereich = alt.united(gezeichnet_);
    if (!bereich.isEmpty())
        repaint(bereich);
}

void TNetzkartFormBase::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Image and window share the same coordinates, so the exposed part is copied from the same
    // place.
    const QRect r = event->rect().intersected(bild_.rect());
    if (!r.isEmpty())
        p.drawImage(r.topLeft(), bild_, r);
}

void TNetzkartFormBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize s = event->size();
    // The image grows but never shrinks: a window of 1300 x 800 makes it 1300 x 900. The old
    // content stays at the origin, which keeps gezeichnet_ valid.
    if (s.width() > bild_.width() || s.height() > bild_.height()) {
        QImage groesser(std::max(s.width(), bild_.width()), std::max(s.height(), bild_.height()),
                        QImage::Format_ARGB32_Premultiplied);
        groesser.fill(Qt::transparent);
        QPainter p(&groesser);
        p.drawImage(0, 0, bild_);
        // The painter must let go of the image before it is moved from.
        p.end();
        bild_ = std::move(groesser);
    }
}
