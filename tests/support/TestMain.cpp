// Test entry point: a QApplication on the offscreen platform, German regional
// settings and a scripted dialog provider, so that no test ever opens a real window.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/ProgramApplication.h"
#include "platform/RegionalSettings.h"

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    RegionalSettings::SetCurrent(RegionalSettings::German());
    ScriptedDialogs dialogs;
    SetCurrentDialogs(&dialogs);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    SetCurrentDialogs(nullptr);
    return rc;
}
