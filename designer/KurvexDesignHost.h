#pragma once
// Qt Designer as the host of a chart on a form: it shows the chart's stored properties in
// the property editor, hands every edit to the chart's setter, tells the chart that it is
// designed and stores it (default files) whenever the form is saved.
#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <map>
#include <string>

#include "chart/widgets/KVX_Host.h"

class TKurvex;

class TKurvexDesignHost : public QObject, public TKVX_Host {
    Q_OBJECT
public:
    // Publishes the chart's stored properties with their current values as the widget's
    // properties and takes the chart in once the designer has set the stored ones.
    explicit TKurvexDesignHost(TKurvex* chart);

    // The stored properties that the designer shows; SettingsFilename is kept only for
    // converting older windows and is not offered.
    static bool IsDesignProperty(const QByteArray& name);

    // The folder of the form's file, where the default files of its charts belong; the
    // current folder while the form has no file.
    std::string CurrentDirectory() const override;
    // The form being designed, not the designer's window that shows it.
    std::string OwnerName(const TKurvex& chart) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Create, stored properties, Loaded: the properties the designer has set by now go
    // through the setters while the chart counts as loading.
    void TakeIn();
    void Apply(const QByteArray& name);
    // Shows the chart's own value of a property on the widget again (a clamped or
    // refused value).
    void ShowChartValue(const QByteArray& name);
    void ConnectToForm();
    // A prefix fixed while the form was saved goes into the form and its file, so that
    // the program built from it finds its default files.
    void KeepPrefixInForm();

    TKurvex* chart_;
    bool takenIn_ = false;
    bool publishing_ = false;
    bool keepingPrefix_ = false;
    QPointer<QObject> form_;
    // Values the chart refused, with its reason, until a valid one is set.
    std::map<QByteArray, std::string> refused_;
};
