/*
 * Drives the file writers against real file system conditions (size limits, full disks, links,
 * pipes, locked folders) and checks three things after a failure: the German message, the old
 * bytes, and the list of names in the folder, which would show a forgotten temporary file.
 * FailureOf and PairFailureOf turn the exceptions of the single writer and the pair writer into
 * text, so both can be held against the same expected message. kOld is the usual earlier content
 * that must survive. StateOf and LinkText record what a path is before or after a refused write.
 * The last tests cover the error texts themselves.
 */
#include <gtest/gtest.h>

#include <QDir>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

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
        // Differs from each message the tests expect, so a write that wrongly succeeds fails the
        // comparison instead of passing unseen.
        return "(no error)";
    }
};

// The length is given because a plain literal would end at the zero byte, after 12 of the 24
// bytes. The line break pair and the zero make a text-mode or C-string copy show up as a
// difference.
const std::string kOld("old\r\ncontent\0with a zero", 24);

}   // namespace

TEST_F(SafeFileTest, WritesBytesUnchangedAndLeavesNoTemporaryFile)
{
    // Eight bytes: a CR LF pair, a lone LF, a zero, and two bytes that are not valid UTF-8.
    // Converting line ends or character sets, or stopping at the zero, would change them.
    const std::string bytes = std::string("a\r\nb\n\0\xFF\xE4", 8);
    WriteFileAtomically(Path("new.kxs"), bytes);
    EXPECT_EQ(Read(Path("new.kxs")), bytes);
    EXPECT_EQ(Entries(), QStringList{"new.kxs"});

    // Empty content is a real write: the file must stay and shrink from 8 bytes to none, not be
    // skipped or deleted.
    WriteFileAtomically(Path("new.kxs"), "");
    EXPECT_EQ(Read(Path("new.kxs")), "");
    EXPECT_EQ(Entries(), QStringList{"new.kxs"});
}

TEST_F(SafeFileTest, ReplacingKeepsThePermissionBits)
{
    const std::string file = Path("keep.kxs");
    WriteFileAtomically(file, kOld);
    // 0640 is neither 0600, common for temporary files, nor 0644, the usual result of umask 022,
    // so a replacement that ignores the old file's mode does not pass by chance.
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
        // 200000 bytes cannot fit under a limit of 4096, so the write breaks off after it has
        // begun. The inner block ends the life of the limit before the results are checked.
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
    // The inner folder keeps target.kxs from being empty. The bytes themselves can be written, so
    // the failure comes only when the target is to be replaced, and the finished temporary file
    // has to be cleaned up.
    const std::string message = FailureOf(Path("target.kxs"), "data");
    // Only the start of the message is fixed here; the reason after the colon is left open.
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
    // A regular file in the place of a folder gives the system error ENOTDIR rather than ENOENT,
    // yet the user is to read the same reason as for a missing folder.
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
    // Tries the permission instead of asking for the user id, since root and some file systems
    // ignore the bits. When the probe can be created, the test tidies up and skips, because the
    // write below would succeed too.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        ::chmod(folder.c_str(), 0755);
        GTEST_SKIP() << "permission bits do not stop this user from writing";
    }
    // The message is taken first and the folder made writable again before the checks, so that a
    // failed check does not leave a folder whose entries cannot be deleted.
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
    // Filled beforehand, so that a failed read which clears or partly overwrites the caller's
    // string is noticed.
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
    // Without the mount the test goes on after the note; the expected reason is taken from
    // full.Reason() and not written out here.
    if (!full.Mounted())
        std::cerr << "[   NOTE   ] " << full.Why() << '\n';
    const std::string a = full.Path("a.kxs"), b = full.Path("b.kxd");
    const std::string big(100000, 'x');
    // The lambdas hold a, b and big by reference and run later in the loop, so these must be
    // declared before the table and outlive it.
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
        // Save reports with its own sentence, which names the file but gives no system reason,
        // unlike the other two rows.
        IniFile ini = IniFile::Empty(a);
        ini.WriteString("Werte", "Text", big);
        ini.Save();
             },
             "nach " + a + " kann nicht geschrieben werden"},
            {"ReplaceFilesTogether",
             [&] {
        // Both files get new bytes, but the message must name the first, a. The checks below then
        // make sure that b was not replaced on its own.
        ReplaceFilesTogether({a, big}, {b, big});
             },
             "Die Datei " + a + " konnte nicht geschrieben werden: " + full.Reason()},
      };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        // Both files are set afresh while there is still room, so that damage done by one writer
        // cannot carry over into the next round.
        WriteFileAtomically(a, kOld);
        WriteFileAtomically(b, "alt");
        std::string message = "(no error)";
        // The exception is caught inside the callback, so it does not travel through WhileFull,
        // and the checks run after that call has returned.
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
    // The order of the rows matters: kette points to relativ, which the first round creates, so
    // its write must follow two links to reach ziel/a.kxs. The last row points to a name that does
    // not exist, so the write has to create it.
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
            // Set through the target's own path, so the later check shows that a write through the
            // link keeps the target's bits.
            ASSERT_EQ(::chmod(c.target.c_str(), 0640), 0);
        }
        ASSERT_EQ(::symlink(c.pointsTo.c_str(), Path(c.name).c_str()), 0);
        // The bytes are the link's name, different in each round, so content left by an earlier
        // round cannot satisfy the check.
        WriteFileAtomically(Path(c.name), c.name);
        struct stat st {};
        // lstat looks at the link itself; stat would follow it and hide that it had been replaced
        // by a regular file.
        ASSERT_EQ(::lstat(Path(c.name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(Read(c.target), c.name);
        ASSERT_EQ(::stat(c.target.c_str(), &st), 0);
        if (c.targetExists) {
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
    }
    // The lists of the target folders would show a temporary file left beside the target. a.kxs
    // was written through two links and still appears once.
    EXPECT_EQ(Entries("ziel"), (QStringList{"a.kxs", "b.kxs", "tiefer"}));
    EXPECT_EQ(Entries("ziel/tiefer"), QStringList{"neu.kxs"});
}

namespace {

// The message of a failed write of `file`, by the single-file writer or as the data file of
// a pair; "(no error)" when it was written.
std::string PairFailureOf(const std::string& settings, const std::string& file)
{
    try {
        // The tested file comes second, behind a writable one. A pair writer that replaced the
        // first before refusing the second would be found by the caller's check of the first file.
        ReplaceFilesTogether({settings, "neu"}, {file, "neu"});
    } catch (const WriteError& e) {
        return e.what();
    }
    return "(no error)";
}

// The mode holds the file type as well as the permissions. The inode number reveals a node that
// was swapped for another with the same mode, as a rename over it would do.
struct NodeState {
    mode_t mode = 0;
    ino_t inode = 0;
    bool operator==(const NodeState&) const = default;
};

NodeState StateOf(const std::string& path)
{
    struct stat st {};
    // A missing path gives zeros, which cannot equal the state of an existing node, whose type
    // bits are not zero. lstat keeps a link from being mistaken for its target.
    if (::lstat(path.c_str(), &st) != 0)
        return {};
    return {st.st_mode, st.st_ino};
}

std::string LinkText(const std::string& link)
{
    char buf[4096];
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf);
    // readlink does not add a closing zero, so the length must come from its return value.
    return n < 0 ? std::string("(no link)") : std::string(buf, static_cast<size_t>(n));
}

}   // namespace

// A device, a pipe or a socket, directly or behind a link, is never replaced by a file: both
// writers refuse it by the name they were given and touch nothing.
TEST_F(SafeFileTest, OnlyARegularFileIsReplaced)
{
    // Opening a pipe for writing normally blocks until there is a reader, and there is none here,
    // so a writer that opened it before checking its type would hang.
    ASSERT_EQ(::mkfifo(Path("rohr").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("rohr", Path("zum-rohr").c_str()), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = Path("steckdose");
    // sun_path is a short fixed array. The strict comparison leaves room for the closing zero that
    // the copy below includes.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // bind creates the socket's node in the folder; socket alone makes no name there.
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // These three need no special rights. Making a device node usually takes root, so its two
    // names are added only when mknod succeeds.
    std::vector<std::string> names = {"rohr", "zum-rohr", "steckdose"};
    // A device node of its own, so that a fault can never hit the machine's /dev/null.
    if (::mknod(Path("geraet").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        ASSERT_EQ(::symlink(Path("geraet").c_str(), Path("zum-geraet").c_str()), 0);
        names.insert(names.end(), {"geraet", "zum-geraet"});
    } else {
        std::cerr << "[   NOTE   ] no device node: " << std::strerror(errno) << '\n';
    }
    WriteFileAtomically(Path("a.kxs"), kOld);
    const QStringList before = Entries();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const NodeState node = StateOf(Path(name));
        // The message holds the name that was passed in: for zum-rohr it names the link, not the
        // pipe behind it.
        const std::string refused = "Die Datei " + Path(name) + " ist keine reguläre Datei";
        EXPECT_EQ(FailureOf(Path(name), "neu"), refused);
        EXPECT_EQ(PairFailureOf(Path("a.kxs"), Path(name)), refused);
        EXPECT_EQ(StateOf(Path(name)), node);
        EXPECT_EQ(Read(Path("a.kxs")), kOld);
        EXPECT_EQ(Entries(), before);
    }
    EXPECT_EQ(LinkText(Path("zum-rohr")), "rohr");
    ::close(sock);
}

// A link that leads back to itself is reported, and neither it nor anything else changes.
TEST_F(SafeFileTest, ALinkLoopIsRefusedAndLeftAlone)
{
    // symlink does not ask whether its target exists, so loops can be built one link at a time:
    // selbst and kreis point to themselves, her and hin to each other.
    ASSERT_EQ(::symlink("selbst", Path("selbst").c_str()), 0);
    ASSERT_EQ(::symlink("hin", Path("her").c_str()), 0);
    ASSERT_EQ(::symlink("her", Path("hin").c_str()), 0);
    ASSERT_EQ(::symlink("kreis", Path("kreis").c_str()), 0);
    WriteFileAtomically(Path("a.kxs"), kOld);
    const QStringList before = Entries();
    // The third name has its loop in the folder part, not in the last part, so finding the folder
    // already fails. The message must be the same.
    for (const char* name : {"selbst", "hin", "kreis/x.kxd"}) {
        SCOPED_TRACE(name);
        const std::string loop = "Die Datei " + Path(name) + " konnte nicht geschrieben werden: "
            + "Zu viele symbolische Verknüpfungen";
        EXPECT_EQ(FailureOf(Path(name), "neu"), loop);
        EXPECT_EQ(PairFailureOf(Path("a.kxs"), Path(name)), loop);
        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(Read(Path("a.kxs")), kOld);
    }
    EXPECT_EQ(LinkText(Path("selbst")), "selbst");
    EXPECT_EQ(LinkText(Path("hin")), "her");
    EXPECT_EQ(LinkText(Path("her")), "hin");
}

// A killed writer's temporary goes with the next write of the same target, but never one of
// a process that still runs (this one, or any other), of another user or of another target.
TEST_F(SafeFileTest, ANewWriteRemovesTheTemporariesOfDeadWritersOnly)
{
    const pid_t dead = ::fork();
    // _exit leaves at once, without the exit handlers and stream flushes that the child inherited
    // from the test program.
    if (dead == 0)
        ::_exit(0);
    ASSERT_GT(dead, 0);
    // The child must be reaped first: until then it is a zombie, and kill with signal 0 would
    // still find it. The next check confirms that the number belongs to no process.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    ASSERT_NE(::kill(dead, 0), 0);
    const std::string d = std::to_string(dead);
    const std::string self = std::to_string(::getpid());
    // The process number follows the target's name, and two more numbers follow it. They differ
    // between these two names, so removal must not depend on particular values there.
    const std::string gone[] = {".out.kxs." + d + ".0.1234.tmp", ".out.kxs." + d + ".17.9.tmp"};
    // Process 1 also tests a fine point: signalling it as an ordinary user fails with EPERM, not
    // ESRCH, and that still means it is alive.
    const std::string kept[] = {
        ".out.kxs." + self + ".0.1.tmp",   // a writer of this process, perhaps in another thread
        ".out.kxs.1.0.1.tmp",              // a live process
        ".other.kxs." + d + ".0.1.tmp",    // another target
        ".out.kxs." + d + ".tmp",          // not a name the writer gives
        ".out.kxs." + d + ".0.1.tmp.bak",
    };
    for (const auto& name : gone)
        WriteFileAtomically(Path(name), "halb");
    for (const auto& name : kept)
        WriteFileAtomically(Path(name), "halb");
    QStringList expected{"out.kxs"};
    for (const auto& name : kept)
        expected << QString::fromStdString(name);
    // A link with a dead writer's name, and a file of another user.
    const std::string link = ".out.kxs." + d + ".1.1.tmp";
    ASSERT_EQ(::symlink("out.kxs", Path(link).c_str()), 0);
    expected << QString::fromStdString(link);
    const std::string foreign = ".out.kxs." + d + ".2.1.tmp";
    WriteFileAtomically(Path(foreign), "halb");
    // Giving a file away normally needs root. When it fails, the file still belongs to this user
    // and would be one more that may be removed, so it is taken away instead of being expected. A
    // group of -1 leaves the group unchanged.
    if (::chown(Path(foreign).c_str(), ::geteuid() + 4242, static_cast<gid_t>(-1)) == 0)
        expected << QString::fromStdString(foreign);
    else
        ::unlink(Path(foreign).c_str());
    // The lists are compared in order, and the names were added in the order of the cases.
    expected.sort();

    // The write under test: it must create out.kxs, clear away the two names in gone and leave the
    // rest.
    WriteFileAtomically(Path("out.kxs"), "ganz");
    EXPECT_EQ(Read(Path("out.kxs")), "ganz");
    EXPECT_EQ(Entries(), expected);
    for (const auto& name : kept)
        EXPECT_EQ(Read(Path(name)), "halb");
}

// No English system text ever reaches a message: every error number has a German reason.
TEST(SafeFileErrors, EveryErrorNumberHasAGermanReason)
{
    // 1 to 133 are the error numbers Linux uses, with a few gaps. For a gap strerrordesc_np gives
    // null, and the comparison below then falls back to the empty string.
    for (int err = 1; err < 134; ++err) {
        SCOPED_TRACE(err);
        const std::string text = ErrnoText(err);
        EXPECT_FALSE(text.empty());
        // The system's English description, whatever the locale says.
        const char* english = ::strerrordesc_np(err);
        EXPECT_NE(text, english ? english : "");
    }
    // Some numbers share a reason: a read-only file system reads as access denied, an exhausted
    // quota as no space. 9999 lies outside the known range, so the fallback text must carry the
    // number.
    const struct {
        int err;
        const char* text;
    } cases[] = {
        {ENAMETOOLONG, "Der Dateiname ist zu lang"},
        {EIO, "Fehler beim Lesen oder Schreiben des Datenträgers"},
        {ELOOP, "Zu viele symbolische Verknüpfungen"},
        {EROFS, "Zugriff verweigert"},
        {EDQUOT, "Kein Speicherplatz auf dem Datenträger"},
        {ETXTBSY, "Die Datei ist ein laufendes Programm"},
        {EXDEV, "Die Dateien liegen auf verschiedenen Datenträgern"},
        {EBUSY, "Die Datei oder der Datenträger wird gerade benutzt"},
        {EMLINK, "Zu viele Verweise auf die Datei"},
        {9999, "Unbekannter Fehler (Nummer 9999)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrnoText(c.err), c.text) << c.err;
}

TEST_F(SafeFileTest, ANameTooLongIsReportedInGerman)
{
    // 304 bytes with the ending, above the usual limit of 255 for one name. The message must still
    // give the name in full, and no file may be left.
    const std::string file = Path(std::string(300, 'n') + ".kxs");
    EXPECT_EQ(FailureOf(file, "x"), "Die Datei " + file + " konnte nicht geschrieben werden: Der Dateiname ist zu lang");
    EXPECT_EQ(Entries(), QStringList{});
}
