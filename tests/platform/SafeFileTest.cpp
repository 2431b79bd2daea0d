#include <gtest/gtest.h>

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iostream>

#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "tests/support/FileFaults.h"

namespace {

class SafeFileTest : public TempFolderTest {
protected:
    // The message of the Exception that WriteFileAtomically throws.
    static std::string FailureOf(const std::string& file, std::string_view bytes)
    {
        try {
            WriteFileAtomically(file, bytes);
        } catch (const Exception& e) {
            return e.what();
        }
        return "(no error)";
    }
};

const std::string kOld("old\r\ncontent\0with a zero", 24);

}   // namespace

TEST_F(SafeFileTest, WritesBytesUnchangedAndLeavesNoTemporaryFile)
{
    const std::string bytes = std::string("a\r\nb\n\0\xFF\xE4", 8);
    WriteFileAtomically(Path("new.kxs"), bytes);
    EXPECT_EQ(Read(Path("new.kxs")), bytes);
    EXPECT_EQ(Entries(), QStringList{"new.kxs"});

    WriteFileAtomically(Path("new.kxs"), "");
    EXPECT_EQ(Read(Path("new.kxs")), "");
    EXPECT_EQ(Entries(), QStringList{"new.kxs"});
}

TEST_F(SafeFileTest, ReplacingKeepsThePermissionBits)
{
    const std::string file = Path("keep.kxs");
    WriteFileAtomically(file, kOld);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    WriteFileAtomically(file, "new");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Read(file), "new");
}

TEST_F(SafeFileTest, FailedWriteLeavesTheOldFileByteForByte)
{
    const std::string file = Path("settings.kxs");
    WriteFileAtomically(file, kOld);
    std::string message;
    {
        FileSizeLimit limit(4096);
        message = FailureOf(file, std::string(200000, 'x'));
    }
    EXPECT_EQ(message, "Die Datei " + file + " konnte nicht geschrieben werden: Die Datei ist zu groß");
    EXPECT_EQ(Read(file), kOld);
    EXPECT_EQ(Entries(), QStringList{"settings.kxs"});
}

TEST_F(SafeFileTest, FailedRenameLeavesTargetAndRemovesTemporaryFile)
{
    // A folder of the target's name cannot be replaced by a file, not even by root.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("target.kxs/inner"));
    const std::string message = FailureOf(Path("target.kxs"), "data");
    EXPECT_EQ(message.rfind("Die Datei " + Path("target.kxs") + " konnte nicht geschrieben werden: ", 0), 0u)
        << message;
    EXPECT_TRUE(QDir(QString::fromStdString(Path("target.kxs/inner"))).exists());
    EXPECT_EQ(Entries(), QStringList{"target.kxs"});
}

TEST_F(SafeFileTest, MissingFolderIsReported)
{
    const std::string file = Path("nowhere/file.kxd");
    EXPECT_EQ(FailureOf(file, "x"),
              "Die Datei " + file + " konnte nicht geschrieben werden: Der Ordner wurde nicht gefunden");
    WriteFileAtomically(Path("plain"), "x");
    const std::string underFile = Path("plain/file.kxd");
    EXPECT_EQ(FailureOf(underFile, "x"),
              "Die Datei " + underFile + " konnte nicht geschrieben werden: Der Ordner wurde nicht gefunden");
}

TEST_F(SafeFileTest, ReadOnlyFolderIsReportedAsAccessDenied)
{
    const std::string folder = Path("locked");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string file = folder + "/a.kxs";
    WriteFileAtomically(file, kOld);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const std::string probe = folder + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        ::chmod(folder.c_str(), 0755);
        GTEST_SKIP() << "permission bits do not stop this user from writing";
    }
    const std::string message = FailureOf(file, "new");
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(message, "Die Datei " + file + " konnte nicht geschrieben werden: Zugriff verweigert");
    EXPECT_EQ(Read(file), kOld);
}

TEST(SafeFilePaths, NameAndFolderPartsWithEitherSeparator)
{
    const struct {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"/home/u/Chart.kxs", "Chart.kxs", "/home/u/"},
        {"C:\\Daten\\Chart.kxd", "Chart.kxd", "C:\\Daten\\"},
        {"mixed/dir\\file.txt", "file.txt", "mixed/dir\\"},
        {"plain.kxd", "plain.kxd", ""},
        {"folder/", "", "folder/"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFilePath(c.path), c.folder);
    }
}

TEST_F(SafeFileTest, ReadingAndExistence)
{
    std::string bytes = "unchanged";
    EXPECT_FALSE(ReadWholeFile(Path("missing"), bytes));
    EXPECT_EQ(bytes, "unchanged");
    EXPECT_FALSE(FileExists(Path("missing")));
    EXPECT_FALSE(FileExists(dir_.path().toStdString()));   // a folder is no file
    EXPECT_FALSE(FileExists(""));
    WriteFileAtomically(Path("there"), kOld);
    EXPECT_TRUE(FileExists(Path("there")));
    EXPECT_EQ(Read(Path("there")), kOld);
}

// Every platform writer on a really full disk: the German cause, the old file byte for byte,
// no temporary file.
TEST(SafeFileFullDisk, EveryWriterKeepsTheOldFile)
{
    FullFolder full;
    if (!full.Mounted())
        std::cerr << "[   NOTE   ] " << full.Why() << '\n';
    const std::string a = full.Path("a.kxs"), b = full.Path("b.kxd");
    const std::string big(100000, 'x');
    const struct {
        const char* name;
        std::function<void()> write;
        std::string message;
    } writers[] =
        {
            {"WriteFileAtomically", [&] { WriteFileAtomically(a, big); },
             "Die Datei " + a + " konnte nicht geschrieben werden: " + full.Reason()},
            {"IniFile::Save",
             [&] {
        IniFile ini = IniFile::Empty(a);
        ini.WriteString("Werte", "Text", big);
        ini.Save();
             },
             "nach " + a + " kann nicht geschrieben werden"},
            {"ReplaceFilesTogether",
             [&] {
        ReplaceFilesTogether({a, big}, {b, big});
             },
             "Die Datei " + a + " konnte nicht geschrieben werden: " + full.Reason()},
      };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        WriteFileAtomically(a, kOld);
        WriteFileAtomically(b, "alt");
        std::string message = "(no error)";
        full.WhileFull([&] {
            try {
                w.write();
            } catch (const Exception& e) {
                message = e.what();
            }
        });
        EXPECT_EQ(message, w.message);
        EXPECT_EQ(ReadFileBytes(a), kOld);
        EXPECT_EQ(ReadFileBytes(b), "alt");
        EXPECT_EQ(full.Files(), (QStringList{"a.kxs", "b.kxd"}));
    }
}

// Saving through a symbolic link writes the file it points to, atomically there, and keeps
// the link: relative and absolute links, chains, and links to a file not yet there.
TEST_F(SafeFileTest, SavingThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    ASSERT_TRUE(QDir(dir_.path()).mkpath("ziel/tiefer"));
    const struct {
        const char* name;
        std::string pointsTo;   // what the link holds
        std::string target;     // the file that must get the bytes
        bool targetExists;
    } cases[] = {
        {"relativ", "ziel/a.kxs", Path("ziel/a.kxs"), true},
        {"absolut", Path("ziel/b.kxs"), Path("ziel/b.kxs"), true},
        {"kette", "relativ", Path("ziel/a.kxs"), true},
        {"ins-leere", "ziel/tiefer/neu.kxs", Path("ziel/tiefer/neu.kxs"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.targetExists) {
            WriteFileAtomically(c.target, kOld);
            ASSERT_EQ(::chmod(c.target.c_str(), 0640), 0);
        }
        ASSERT_EQ(::symlink(c.pointsTo.c_str(), Path(c.name).c_str()), 0);
        WriteFileAtomically(Path(c.name), c.name);
        struct stat st {};
        ASSERT_EQ(::lstat(Path(c.name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(Read(c.target), c.name);
        ASSERT_EQ(::stat(c.target.c_str(), &st), 0);
        if (c.targetExists) {
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
    }
    EXPECT_EQ(Entries("ziel"), (QStringList{"a.kxs", "b.kxs", "tiefer"}));
    EXPECT_EQ(Entries("ziel/tiefer"), QStringList{"neu.kxs"});
}
