#pragma once
// Asks for the stem of a chart's default files when it may not choose one itself.
#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class TKVX_DefaultFilePrefixDlg;
}

class TKVX_DefaultFilePrefixDlg : public QDialog {
public:
    explicit TKVX_DefaultFilePrefixDlg(QWidget* parent = nullptr);
    ~TKVX_DefaultFilePrefixDlg() override;

    void SetComponentName(const std::string& name);
    // The automatic prefix: proposed in EditPrefix and what "Abbrechen" gives.
    const std::string& AutoPrefix() const { return autoPrefix_; }
    void SetAutoPrefix(const std::string& prefix);
    // The text of EditPrefix.
    std::string Prefix() const;

private:
    void BitBtn2Click();

    std::unique_ptr<Ui::TKVX_DefaultFilePrefixDlg> ui_;
    std::string autoPrefix_;
};
