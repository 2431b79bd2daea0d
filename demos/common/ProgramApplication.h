#pragma once
// The application object of the demo programs.
#include <QApplication>

#include <functional>

// Runs deliver() and returns its result. An exception that no handler caught on its
// way out is shown to the user in a message box, and the program goes on (false).
bool DeliverGuarded(const std::function<bool()>& deliver);

class TProgramApplication : public QApplication {
    Q_OBJECT
public:
    // name: the program's name, also the caption of its error boxes.
    TProgramApplication(int& argc, char** argv, const char* name);
    bool notify(QObject* receiver, QEvent* event) override;
};
