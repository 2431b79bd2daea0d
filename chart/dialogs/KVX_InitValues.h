#pragma once
// Shown when the values dialog is confirmed with cells that are no numbers: explains
// why and offers one value for all of them.
#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class TKVX_InitValuesDlg;
}

class TKVX_InitValuesDlg : public QDialog {
public:
    explicit TKVX_InitValuesDlg(QWidget* parent = nullptr);
    ~TKVX_InitValuesDlg() override;

    // True when the typed value is a number text a value cell may hold; otherwise says
    // so, resets the field to "0" and gives it the focus.
    bool TestInitValue();
    // The text of EditInitValue, as a cell stores it.
    std::string InitValue() const;

private:
    void BitBtnOKClick();

    std::unique_ptr<Ui::TKVX_InitValuesDlg> ui_;
};
