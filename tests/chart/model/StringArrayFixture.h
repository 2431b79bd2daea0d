/*
 * Turns a table's cells and a thrown error into plain values that a test can compare with
 * literals. The folder fixture gives each test its own directory and empties the scripted dialogs
 * before and after it, so dialogs must be installed before SetUp runs.
 */
#pragma once
// What the tests of the value table share: its cells as rows, the message of a failure,
// the scripted dialogs, and a temporary folder for the data-file tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/model/KVX_StringArray.h"
#include "platform/Exception.h"
#include "platform/ScriptedDialogs.h"
#include "tests/support/Fill.h"

namespace fs = std::filesystem;

using Rows = Table;

// The outer index is the row. A table without rows gives an empty result whatever its column
// count.
inline Rows Contents(const TKVX_StringArray& t)
{
    Rows rows(static_cast<size_t>(t.RowCount()));
    for (int32_t r = 0; r < t.RowCount(); ++r)
        for (int32_t c = 0; c < t.ColCount(); ++c)
            rows[static_cast<size_t>(r)].emplace_back(t.GetCell(c, r));
    return rows;
}

// Exceptions of other types pass through to the caller.
template <class F>
std::string MessageOf(F&& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "<no exception>";
}

inline ScriptedDialogs& Scripted()
{
    ScriptedDialogs* d = CurrentScriptedDialogs();
    if (!d)
        throw std::runtime_error("no scripted dialogs installed");
    return *d;
}

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so dir_ is taken afterwards.
        std::string pattern = (fs::temp_directory_path() / "kvx-table-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Scripted().Clear();
    }
    void TearDown() override
    {
        std::error_code ec;
        // Restores owner rights a test may have removed, which could stop the deletion.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
        Scripted().Clear();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Binary mode keeps line ends byte for byte.
    static void Write(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        // Directory order is unspecified.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};
