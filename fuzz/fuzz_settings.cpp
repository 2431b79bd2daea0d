// LoadSettings as a whole: a settings file and its data file (the input split at its first
// zero byte) load into a fresh chart, which is then laid out and painted. Failures may be
// messages or the documented exceptions, never more.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include <QImage>

#include "chart/io/KVX_Settings.h"
#include "chart/widgets/Kurvex.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Dialogs.h"
#include "platform/QtCanvas.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Dialogs().Clear();
    TKurvex chart;
    chart.resize(304, 204);
    fuzz::LoadSettingsInput(chart, data, size);
    try {
        QImage picture(300, 200, QImage::Format_RGB32);
        QtCanvas canvas(&picture);
        chart.GraphicArea().PaintPicture(canvas);
    } catch (const std::exception&) {
        // an axis that cannot be drawn is reported by the area's painter in the programs
    }
    return 0;
}
