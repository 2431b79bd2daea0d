#pragma once
// The application object of the suite's programs.
#include <QApplication>

#include "platform/UiAction.h"

// The stored window descriptions name the classic dialog and chart fonts; here their
// metric twins stand in for them, so that captions keep their widths.
void InstallFontSubstitutions();

class TProgramApplication : public QApplication {
public:
    // name: the program's name, also the caption of its error boxes. Installs the font
    // substitutions and Qt's German texts, gives dialogs the windows' font and every
    // window the program's icon; without a session's runtime folder, first makes a
    // private one.
    TProgramApplication(int& argc, char** argv, const char* name);
    bool notify(QObject* receiver, QEvent* event) override;
};
