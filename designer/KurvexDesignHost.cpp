#include "designer/KurvexDesignHost.h"

#include <QDesignerFormWindowCursorInterface>
#include <QDesignerFormWindowInterface>
#include <QDir>
#include <QDynamicPropertyChangeEvent>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUndoStack>

#include <exception>

#include "chart/widgets/Kurvex.h"
#include "chart/widgets/KurvexStoredProperties.h"
#include "platform/Dialogs.h"
#include "platform/SafeFile.h"

namespace {

QVariant ChartValue(const TKurvex& chart, const QByteArray& name)
{
    for (const auto& [stored, value] : StoredPropertyValues(chart))
        if (name == stored.c_str())
            return value;
    return QVariant();
}

}   // namespace

TKurvexDesignHost::TKurvexDesignHost(TKurvex* chart) : QObject(chart), chart_(chart)
{
    publishing_ = true;
    for (const auto& [name, value] : StoredPropertyValues(*chart))
        if (IsDesignProperty(QByteArray::fromStdString(name)))
            chart->setProperty(name.c_str(), value);
    publishing_ = false;
    chart->installEventFilter(this);
    // A new widget or a form being opened: the designer sets the stored properties right
    // after creating the chart, before it returns to its event loop.
    QTimer::singleShot(0, this, [this] { TakeIn(); });
}

bool TKurvexDesignHost::IsDesignProperty(const QByteArray& name)
{
    return name != "SettingsFilename" && !name.startsWith("_q_");
}

std::string TKurvexDesignHost::CurrentDirectory() const
{
    if (const auto* form = QDesignerFormWindowInterface::findFormWindow(chart_)) {
        if (!form->fileName().isEmpty())
            return QFile::encodeName(QFileInfo(form->fileName()).absolutePath()).toStdString();
    }
    return TKVX_Host::CurrentDirectory();
}

std::string TKurvexDesignHost::OwnerName(const TKurvex& chart) const
{
    if (const auto* form = QDesignerFormWindowInterface::findFormWindow(chart_)) {
        if (const QWidget* designed = form->mainContainer())
            return designed->objectName().toStdString();
    }
    return TKVX_Host::OwnerName(chart);
}

void TKurvexDesignHost::TakeIn()
{
    SetDesigning(QDesignerFormWindowInterface::findFormWindow(chart_) != nullptr);
    Load(*chart_, [this] {
        for (const QByteArray& name : chart_->dynamicPropertyNames())
            if (IsDesignProperty(name))
                ApplyStoredProperty(*chart_, name.toStdString(), chart_->property(name.constData()));
    });
    takenIn_ = true;
    for (const QByteArray& name : chart_->dynamicPropertyNames())
        if (IsDesignProperty(name))
            ShowChartValue(name);
    ConnectToForm();
}

void TKurvexDesignHost::ConnectToForm()
{
    auto* form = QDesignerFormWindowInterface::findFormWindow(chart_);
    if (!form || form_ == form)
        return;
    form_ = form;
    // The form becomes clean when it is saved: then the chart is stored too.
    connect(form->commandHistory(), &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (!clean || !Designing() || keepingPrefix_)
            return;
        Store(*chart_);
        KeepPrefixInForm();
        if (!refused_.empty()) {
            std::string text = "Der Wert dieser Eigenschaften von " + chart_->objectName().toStdString()
                + " ist ungültig; das Programm wird ihn beim Start ablehnen:";
            for (const auto& [name, why] : refused_)
                text += "\n" + why;
            CurrentDialogs().Warning(text);
        }
    });
}

void TKurvexDesignHost::KeepPrefixInForm()
{
    static const QByteArray kName("DefaultFilePrefix");
    const QVariant prefix = ChartValue(*chart_, kName);
    auto* form = qobject_cast<QDesignerFormWindowInterface*>(form_.data());
    if (!form || !prefix.isValid() || chart_->property(kName.constData()) == prefix)
        return;
    // Through the form's cursor, as an edit in the property editor goes, so that the
    // form writes it; the form was saved a moment ago, so its file is written again.
    publishing_ = true;
    if (QDesignerFormWindowCursorInterface* cursor = form->cursor())
        cursor->setWidgetProperty(chart_, QString::fromLatin1(kName), prefix);
    else
        chart_->setProperty(kName.constData(), prefix);
    publishing_ = false;
    if (form->fileName().isEmpty())
        return;
    keepingPrefix_ = true;
    try {
        WriteFileAtomically(QFile::encodeName(form->fileName()).toStdString(), form->contents().toUtf8().toStdString());
        form->setDirty(false);
    } catch (const std::exception& e) {
        CurrentDialogs().Error(e.what());
    }
    keepingPrefix_ = false;
}

bool TKurvexDesignHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == chart_ && event->type() == QEvent::DynamicPropertyChange && !publishing_ && takenIn_) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        if (IsDesignProperty(name) && chart_->property(name.constData()).isValid())
            Apply(name);
    }
    return QObject::eventFilter(watched, event);
}

void TKurvexDesignHost::Apply(const QByteArray& name)
{
    // Designer hands on every keystroke of a text: a value on its way to a valid one is
    // refused quietly, and the user hears of what is left invalid when the form is saved.
    try {
        ApplyStoredProperty(*chart_, name.toStdString(), chart_->property(name.constData()));
        refused_.erase(name);
    } catch (const std::exception& e) {
        refused_[name] = e.what();
    }
    ShowChartValue(name);
}

void TKurvexDesignHost::ShowChartValue(const QByteArray& name)
{
    const QVariant value = ChartValue(*chart_, name);
    if (!value.isValid() || chart_->property(name.constData()) == value)
        return;
    publishing_ = true;
    chart_->setProperty(name.constData(), value);
    publishing_ = false;
}
