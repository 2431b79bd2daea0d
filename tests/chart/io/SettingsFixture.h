#pragma once
// A chart and a temporary folder for the tests of the settings file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/widgets/Kurvex.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SafeFile.h"
#include "tests/support/FileFaults.h"

// INI text from lines, each ended with CR LF.
inline std::string Ini(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

class SettingsTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        CurrentScriptedDialogs()->Clear();
        chart = std::make_unique<TKurvex>();
    }
    void Write(const std::string& name, const std::string& bytes) const { WriteFileAtomically(Path(name), bytes); }
    std::vector<std::string> Shown() const { return CurrentScriptedDialogs()->Texts(); }

    std::unique_ptr<TKurvex> chart;
};
