#pragma once
// A spin edit whose field may be emptied while typing; an empty (or blank) field that is
// left takes BlankValue instead of the last number. A whole number beyond the range may
// be typed; leaving the field (or Enter) puts it to the nearest bound, as a slider stops
// at its end, instead of silently going back to the last value.
#include <QSpinBox>
#include <algorithm>

class TKVX_SpinEdit : public QSpinBox {
public:
    explicit TKVX_SpinEdit(QWidget* parent = nullptr) : QSpinBox(parent) {}
    int BlankValue() const { return blankValue_; }
    void SetBlankValue(int v) { blankValue_ = v; }
    // True while the field holds no number.
    bool Empty() const { return cleanText().trimmed().isEmpty(); }

protected:
    QValidator::State validate(QString& input, int& pos) const override
    {
        const QValidator::State state = QSpinBox::validate(input, pos);
        if (state != QValidator::Invalid)
            return state;
        qlonglong typed = 0;
        return Whole(input, typed) ? QValidator::Intermediate : QValidator::Invalid;
    }
    void fixup(QString& input) const override
    {
        qlonglong typed = 0;
        if (input.trimmed().isEmpty())
            input = QString::number(blankValue_);
        else if (Whole(input, typed))
            input = prefix() + QString::number(std::clamp<qlonglong>(typed, minimum(), maximum())) + suffix();
        else
            QSpinBox::fixup(input);
    }

private:
    // The field's number without prefix and suffix, of at most the digits a long long holds.
    bool Whole(const QString& input, qlonglong& value) const
    {
        QString t = input;
        if (!prefix().isEmpty() && t.startsWith(prefix()))
            t.remove(0, prefix().size());
        if (!suffix().isEmpty() && t.endsWith(suffix()))
            t.chop(suffix().size());
        t = t.trimmed();
        if (t.isEmpty() || t.size() > 18)
            return false;
        bool ok = false;
        value = t.toLongLong(&ok);
        return ok;
    }

    int blankValue_ = 0;
};
