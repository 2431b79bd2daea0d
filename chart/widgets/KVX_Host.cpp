/*
 * Answers a chart's questions about its surroundings from Qt and takes it through loading and
 * storing. Load and Store both attach the host before anything else happens to the chart.
 */
#include "chart/widgets/KVX_Host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "chart/widgets/Kurvex.h"
#include "platform/ScopeExit.h"

std::string TKVX_Host::ProgramDirectory() const
{
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
}

std::string TKVX_Host::CurrentDirectory() const { return QFile::encodeName(QDir::currentPath()).toStdString(); }

std::string TKVX_Host::OwnerName(const TKurvex& chart) const
{
    // A chart that is itself a window has no owner: the name is empty, not its own.
    const QWidget* owner = chart.parentWidget() ? chart.window() : nullptr;
    return owner ? owner->objectName().toStdString() : std::string();
}

void TKVX_Host::Load(TKurvex& chart, const std::function<void()>& applyStored)
{
    chart.SetHost(this);
    {
        loading_ = true;
        // Ends with the block, so Loading is false again when Loaded runs, and also when
        // applyStored throws; Loaded is then not reached.
        const ScopeExit loaded([this] { loading_ = false; });
        if (applyStored)
            applyStored();
    }
    chart.Loaded();
}

void TKVX_Host::Store(TKurvex& chart)
{
    chart.SetHost(this);
    chart.WriteState();
}
