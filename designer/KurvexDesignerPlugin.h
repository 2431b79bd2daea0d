/*
 * Implements the interface through which Designer loads a single custom widget: constant
 * descriptions, a one-time initialize and a factory for the widget.
 */
#pragma once
// Puts the chart TKurvex into Qt Designer's widget box.
#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class TKurvexDesignerPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit TKurvexDesignerPlugin(QObject* parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    // The code generated from a form includes this header, so the path must resolve in the program
    // that uses the form.
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QString domXml() const override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface* core) override;
    // A chart with its design host.
    QWidget* createWidget(QWidget* parent) override;

private:
    // Set by the first initialize and never reset.
    bool initialized_ = false;
};
