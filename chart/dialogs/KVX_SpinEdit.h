#pragma once
// A spin edit whose field may be emptied while typing; an empty (or blank) field that is
// left takes BlankValue instead of the last number.
#include <QSpinBox>

class TKVX_SpinEdit : public QSpinBox {
public:
    explicit TKVX_SpinEdit(QWidget* parent = nullptr) : QSpinBox(parent) {}
    int BlankValue() const { return blankValue_; }
    void SetBlankValue(int v) { blankValue_ = v; }
    // True while the field holds no number.
    bool Empty() const { return cleanText().trimmed().isEmpty(); }

protected:
    void fixup(QString& input) const override
    {
        if (input.trimmed().isEmpty())
            input = QString::number(blankValue_);
        else
            QSpinBox::fixup(input);
    }

private:
    int blankValue_ = 0;
};
