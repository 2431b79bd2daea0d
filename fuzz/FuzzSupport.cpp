/*
 * Prepares the surroundings of a fuzz target: one application, one dialog object and one temporary
 * folder, each made on first use and kept until the process ends. Input bytes become files in that
 * folder, which the ordinary loaders then read. File names are fixed, so an input overwrites the
 * files of the one before it.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <QApplication>

#include <exception>

#include "chart/io/KVX_Settings.h"

#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/RegionalSettings.h"

namespace fuzz {

namespace {

const std::string& Folder()
{
    // Never destroyed: the clean-up at exit still needs it.
    static const std::string& folder = *new std::string([] {
        // In memory where the machine has it: each input is written to a file first.
        std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/kvx-fuzz-XXXXXX" : "/tmp/kvx-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        // Removes just the files named here; rmdir fails on a folder that still holds anything, so
        // a new input name must join this list.
        std::atexit([] {
            const std::string& folder = Folder();
            for (const char* name : {"in.kxs", "again.kxs", "in.kxd", "d.kxd", "out.pdf"})
                ::unlink((folder + "/" + name).c_str());
            ::rmdir(folder.c_str());
        });
        return pattern;
    }());
    return folder;
}

}   // namespace

void InitApplication()
{
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // QApplication keeps a reference to argc and uses argv for its whole life, so both must be
        // static.
        static int argc = 1;
        static char name[] = "kvx_fuzz";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        RegionalSettings::SetCurrent(RegionalSettings::German());
        SetCurrentDialogs(&Dialogs());
        return a;
    }();
    (void)app;
}

ScriptedDialogs& Dialogs()
{
    static ScriptedDialogs dialogs;
    return dialogs;
}

std::string InputPath(const std::string& name) { return Folder() + "/" + name; }

std::string WriteInput(const std::string& name, std::string_view bytes)
{
    // Plain writes: the safe writer's syncs would cost more than the reading under test.
    const std::string path = InputPath(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        std::abort();
    return path;
}

void LoadSettingsInput(TKVX_ChartFiles& chart, const uint8_t* data, size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    // The bytes A, 0, B, C give settings "A" and data "BC"; without a zero byte, npos makes substr
    // take everything.
    const size_t zero = all.find('\0');
    const std::string settings = WriteInput("in.kxs", all.substr(0, zero));
    // A data file left by the previous input could otherwise be read with this one, and the result
    // would depend on the order of inputs.
    if (zero == std::string_view::npos)
        std::remove(InputPath("d.kxd").c_str());
    else
        WriteInput("d.kxd", all.substr(zero + 1));
    try {
        LoadSettings(chart, settings);
    } catch (const std::exception&) {
    }
}

}   // namespace fuzz
