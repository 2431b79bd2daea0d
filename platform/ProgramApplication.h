#pragma once
// The application object of the suite's programs.
#include <QApplication>

#include <functional>

// Runs deliver() and returns its result. An exception that no handler caught on its
// way out is shown to the user in a message box, and the program goes on (false).
bool DeliverGuarded(const std::function<bool()>& deliver);

// The stored window descriptions name the classic dialog and chart fonts; here their
// metric twins stand in for them, so that captions keep their widths.
void InstallFontSubstitutions();

class TProgramApplication : public QApplication {
public:
    // name: the program's name, also the caption of its error boxes. Installs the font
    // substitutions; without a session's runtime folder, first makes a private one.
    TProgramApplication(int& argc, char** argv, const char* name);
    bool notify(QObject* receiver, QEvent* event) override;
};
