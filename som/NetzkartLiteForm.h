#pragma once
// The trainer window without the chart: in place of the win-count views it logs the
// learning rate and radius of every iteration drawn during training.
#include <memory>

#include "som/NetzkartFormBase.h"

namespace Ui {
class NetzkartLiteForm;
}

namespace lite {

class TNetzkartForm : public TNetzkartFormBase {
    Q_OBJECT

public:
    explicit TNetzkartForm(QWidget* parent = nullptr);
    ~TNetzkartForm() override;

    TStringGrid* ARDGrid() const;

protected:
    void AusgabeSchritt(int t) override;

private:
    std::unique_ptr<Ui::NetzkartLiteForm> ui_;
};

}   // namespace lite
