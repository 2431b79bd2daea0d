#pragma once
// The trainer programs' application object: an exception that no handler caught is
// shown in a message box and the program goes on.
#include <QApplication>

class TNetzkartApplication : public QApplication {
public:
    TNetzkartApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
