#pragma once
// What the fuzz targets share: one offscreen application with German regional settings and
// a scripted dialog provider, made once, and a private folder for the files of one input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ScriptedDialogs.h"

class TKVX_ChartFiles;

namespace fuzz {

// Makes the application once; later calls do nothing.
void InitApplication();
// The dialogs every message goes to; cleared before each input.
ScriptedDialogs& Dialogs();
// A file of that name in the target's own folder, holding bytes.
std::string WriteInput(const std::string& name, std::string_view bytes);
// The same name without writing (to remove it again).
std::string InputPath(const std::string& name);
// A chart's pair of files from one input: the bytes before the first zero byte are the
// settings file, the rest (when there is a zero byte) its data file "d.kxd". Read with
// LoadSettings; a conversion error stops the reading, as documented, and is no finding.
void LoadSettingsInput(TKVX_ChartFiles& chart, const uint8_t* data, size_t size);

}   // namespace fuzz
