/*
 * Describes the chart to Qt Designer and creates it there. Designer reads the texts, icon and XML
 * for its widget box, calls initialize before it uses the plugin, and calls createWidget for a
 * chart on a form. Each chart made here gets a design host, which links it to the property editor.
 */
#include "designer/KurvexDesignerPlugin.h"

#include <QIcon>

#include "chart/widgets/Kurvex.h"
#include "designer/KurvexDesignHost.h"
#include "platform/DesktopIntegration.h"
#include "platform/ProgramApplication.h"

TKurvexDesignerPlugin::TKurvexDesignerPlugin(QObject* parent) : QObject(parent) {}

QString TKurvexDesignerPlugin::name() const { return QStringLiteral("TKurvex"); }

QString TKurvexDesignerPlugin::group() const { return QStringLiteral("Kurvex"); }

QString TKurvexDesignerPlugin::toolTip() const { return QStringLiteral("Diagramm aus einer Wertetabelle, 2D oder 3D"); }

QString TKurvexDesignerPlugin::whatsThis() const
{
    return QStringLiteral("TKurvex zeichnet eine Wertetabelle als Diagramm eines von acht Typen, mit "
                          "Werkzeugleiste und Statusleiste. Seine gespeicherten Eigenschaften stehen "
                          "im Eigenschaften-Editor unter \"Dynamische Eigenschaften\".");
}

QString TKurvexDesignerPlugin::includeFile() const { return QStringLiteral("chart/widgets/Kurvex.h"); }

QIcon TKurvexDesignerPlugin::icon() const { return ProgramIcon(QStringLiteral("kurvex")); }

bool TKurvexDesignerPlugin::isContainer() const { return false; }

// The class in this XML must equal name(), because Designer matches the two; Graphic is the object
// name a new chart starts from.
QString TKurvexDesignerPlugin::domXml() const
{
    // The size a new chart has.
    return QStringLiteral(
        "<ui language=\"c++\">\n"
        " <widget class=\"TKurvex\" name=\"Graphic\">\n"
        "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>\n"
        " </widget>\n"
        "</ui>\n");
}

bool TKurvexDesignerPlugin::isInitialized() const { return initialized_; }

void TKurvexDesignerPlugin::initialize(QDesignerFormEditorInterface*)
{
    // A repeated call returns here, so one plugin object installs the substitutions once.
    if (initialized_)
        return;
    // The stored forms name the classic fonts; the chart measures its texts in their twins.
    InstallFontSubstitutions();
    initialized_ = true;
}

QWidget* TKurvexDesignerPlugin::createWidget(QWidget* parent)
{
    auto* chart = new TKurvex(parent);
    // The pointer need not be kept: the host makes itself a QObject child of the chart and is
    // deleted with it.
    new TKurvexDesignHost(chart);
    return chart;
}
