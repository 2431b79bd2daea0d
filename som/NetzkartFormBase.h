#pragma once
// What both trainer windows share: the view parameters and their scroll bars, the
// training run with its counter and progress bar, the replay, the radius table and
// the map picture. The picture is kept off-screen and shown by the window's paint
// handling, so it moves during a run and survives being covered.
#include <QImage>
#include <QWidget>

#include "som/Netz.h"
#include "som/NetzZeichnen.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class TStringGrid;

// The controls a window's stored description provides, by their names.
struct TNetzkartControls {
    QPushButton* EndBut = nullptr;
    QScrollBar* NetzBreiteScroll = nullptr;
    QScrollBar* NeuronenBreiteScroll = nullptr;
    QScrollBar* InitialisierungsBreiteScroll = nullptr;
    QScrollBar* SensitivitaetsScroll = nullptr;
    QPushButton* LernIterationBut = nullptr;
    QLineEdit* NumberEdit = nullptr;
    QLineEdit* StepEdit = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* ArrayOutBut = nullptr;
    QLineEdit* CounterEdit = nullptr;
    QLineEdit* IndexEdit = nullptr;
    QPushButton* ArrayIndexOutBut = nullptr;
    QCheckBox* SelectOut = nullptr;
    QScrollBar* NetzVertikalScroll = nullptr;
    QScrollBar* NetzHorizontalScroll = nullptr;
    TStringGrid* ARGrid = nullptr;
};

class TNetzkartFormBase : public QWidget {
    Q_OBJECT

public:
    ~TNetzkartFormBase() override;

    TNetzModell& Modell() { return modell_; }
    const TNetzModell& Modell() const { return modell_; }

    int NetzBreite() const { return zeichnung_.NetzBreite; }
    int XVersatz() const { return zeichnung_.XVersatz; }
    int YVersatz() const { return zeichnung_.YVersatz; }
    int NeuronenBreite() const { return zeichnung_.NeuronenBreite; }
    double Sensitivitaet() const { return zeichnung_.Sensitivitaet; }
    int Schritt() const { return schritt_; }
    int AusgabeIndex() const { return ausgabeIndex_; }
    int Anzahl() const { return modell_.Anzahl; }
    int InitialisierungsBreite() const { return modell_.InitialisierungsBreite; }

    // The map picture as the window shows it (transparent where nothing is drawn).
    const QImage& Bild() const { return bild_; }

    // Routines of the window.
    void NetzZeichnen(const TNetz& netz);
    void IterationAnzeigen(int n);
    void Wiedergabe();

    // Event handlers.
    void FormCreate();
    void EndButClick();
    void LernIterationButClick();
    void ArrayOutButClick();
    void ArrayIndexOutButClick();
    void StepEditChange();
    void IndexEditChange();
    // Anzahl, cut to the capacity, and the progress bar; a window with more views adds to it.
    virtual void NumberEditChange();
    void NetzBreiteScrollChange();
    void NetzHorizontalScrollChange();
    void NetzVertikalScrollChange();
    void NeuronenBreiteScrollChange();
    void InitialisierungsBreiteScrollChange();
    void SensitivitaetsScrollChange();

    // Message when the step is below 1.
    static const char* const kSchrittMeldung;

protected:
    TNetzkartFormBase(const TNetzVariante& variante, QWidget* parent);

    // Connects the controls to their handlers and the model to the window.
    void Bind(const TNetzkartControls& controls);
    const TNetzkartControls& Controls() const { return c_; }

    // The window's own step at the end of FormCreate (the chart fill, say).
    virtual void FormCreateEnde() {}
    // Runs after iteration t of a run when the output option is on and t is a multiple of the step.
    virtual void AusgabeSchritt(int t);

    // Reads the integer in edit; shows the conversion message and returns false when it is none.
    static bool EditZahl(QLineEdit* edit, int& value);
    // NumberEditChange's common part: Anzahl from the edit, cut to the capacity,
    // and the progress bar's maximum. False when the text is no integer.
    bool AnzahlUebernehmen();

    // Repaints the whole window at once, which wipes the map picture.
    void FensterNeuZeichnen();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fortschritt(int t);
    void IterationGelernt(int t);
    void ZeigeZaehler(int t);
    void BildLoeschen();

    TNetzModell modell_;
    TNetzkartControls c_;
    TZeichenParameter zeichnung_{0, 0, 0, 0, 0.0};
    int schritt_ = 0;
    int ausgabeIndex_ = 0;
    QImage bild_;
    QRect gezeichnet_;   // what the picture holds, empty when wiped
};
