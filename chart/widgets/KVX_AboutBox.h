/*
 * A dialog whose texts are class constants and whose widgets are set up by the constructor.
 */
#pragma once
// The chart component's information dialog: name, purpose and version.
#include <QDialog>

class QLabel;
class QPushButton;

class TKVX_AboutBoxDlg : public QDialog {
    Q_OBJECT
public:
    explicit TKVX_AboutBoxDlg(QWidget* parent = nullptr);

    static const char* const kProductName;
    static const char* const kVersion;
    static const char* const kComments;

    // Children of the dialog, which deletes them with itself.
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;
};
