#include <gtest/gtest.h>

#include <QDir>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/SafeFile.h"
#include "tests/support/FileFaults.h"

namespace {

const char* const kOldFirst = "[File]\r\nDataFileName=b.kxd\r\nalt\r\n";
const char* const kOldSecond = "alt;1\r\n";
const char* const kNewFirst = "[File]\r\nDataFileName=b.kxd\r\nneu und länger\r\n";
const char* const kNewSecond = "neu;2\r\nneu;3\r\n";

struct NamedStep {
    ReplaceStep step;
    const char* name;
};
const NamedStep kForwardSteps[] = {
    {ReplaceStep::WriteJournal, "WriteJournal"},
    {ReplaceStep::WriteFirstTemp, "WriteFirstTemp"},
    {ReplaceStep::WriteSecondTemp, "WriteSecondTemp"},
    {ReplaceStep::LinkBackup, "LinkBackup"},
    {ReplaceStep::Commit, "Commit"},
    {ReplaceStep::RenameSecond, "RenameSecond"},
    {ReplaceStep::RenameFirst, "RenameFirst"},
    {ReplaceStep::RemoveJournal, "RemoveJournal"},
};
const NamedStep kRollbackSteps[] = {
    {ReplaceStep::ReopenJournal, "ReopenJournal"},
    {ReplaceStep::RestoreSecond, "RestoreSecond"},
    {ReplaceStep::RemoveTemporaries, "RemoveTemporaries"},
};

class ReplaceTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        WriteFileAtomically(First(), kOldFirst);
        WriteFileAtomically(Second(), kOldSecond);
    }
    void TearDown() override { SetReplaceFaultHook({}); }

    std::string First() const { return Path("a.kxs"); }
    std::string Second() const { return Path("b.kxd"); }
    void Replace() const { ReplaceFilesTogether({First(), kNewFirst}, {Second(), kNewSecond}); }
    // The message of the failed replace; "(no error)" when it succeeded.
    std::string FailureOf(bool* oldKept = nullptr) const
    {
        try {
            Replace();
        } catch (const WriteError& e) {
            if (oldKept)
                *oldKept = e.OldKept();
            return e.what();
        }
        return "(no error)";
    }
    bool BothOld() const { return Read(First()) == kOldFirst && Read(Second()) == kOldSecond; }
    bool BothNew() const { return Read(First()) == kNewFirst && Read(Second()) == kNewSecond; }
    // Nothing but the two files: no journal, no temporary, no backup.
    void ExpectNoLeftovers() const { EXPECT_EQ(Entries(), (QStringList{"a.kxs", "b.kxd"})); }

    // Runs the replace (or `save`) in a child that is killed at `killAt` (after a failure
    // injected at `failAt`, if any); true when the child really died there.
    bool KilledAt(ReplaceStep killAt, std::optional<ReplaceStep> failAt = std::nullopt,
                  const std::function<void()>& save = {}) const
    {
        const pid_t child = ::fork();
        if (child == 0) {
            SetReplaceFaultHook([=](ReplaceStep s) {
                if (s == killAt)
                    ::raise(SIGKILL);
                return failAt && s == *failAt ? EIO : 0;
            });
            try {
                if (save)
                    save();
                else
                    Replace();
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
};

}   // namespace

TEST_F(ReplaceTest, ReplacesBothAndLeavesNothingBehind)
{
    Replace();
    EXPECT_TRUE(BothNew());
    ExpectNoLeftovers();
    // Also where the second file is new.
    ASSERT_EQ(::unlink(Second().c_str()), 0);
    ReplaceFilesTogether({First(), "x"}, {Second(), "y"});
    EXPECT_EQ(Read(First()), "x");
    EXPECT_EQ(Read(Second()), "y");
    ExpectNoLeftovers();
}

// Every step failing with an error: both old files byte for byte, the failing file and
// its cause named, nothing left behind.
TEST_F(ReplaceTest, AFailureAtAnyStepKeepsBothOldFiles)
{
    for (const auto& [step, name] : kForwardSteps) {
        if (step == ReplaceStep::RemoveJournal)
            continue;   // the files are replaced by then
        SCOPED_TRACE(name);
        SetReplaceFaultHook([step = step](ReplaceStep s) { return s == step ? ENOSPC : 0; });
        bool oldKept = false;
        const std::string message = FailureOf(&oldKept);
        const bool aboutSecond = step == ReplaceStep::WriteSecondTemp || step == ReplaceStep::LinkBackup
            || step == ReplaceStep::RenameSecond;
        EXPECT_EQ(message,
                  "Die Datei " + (aboutSecond ? Second() : First())
                      + " konnte nicht geschrieben werden: Kein Speicherplatz auf dem Datenträger");
        EXPECT_TRUE(oldKept);
        EXPECT_TRUE(BothOld());
        ExpectNoLeftovers();
    }
}

TEST_F(ReplaceTest, AFailedRemovalOfTheJournalStillCountsAsSavedAndIsTidiedLater)
{
    SetReplaceFaultHook([](ReplaceStep s) { return s == ReplaceStep::RemoveJournal ? EIO : 0; });
    Replace();
    EXPECT_TRUE(BothNew());
    SetReplaceFaultHook({});
    RecoverReplace(First());
    EXPECT_TRUE(BothNew());
    ExpectNoLeftovers();
}

// The roll-back after the first rename failed, with each of its own steps failing too.
TEST_F(ReplaceTest, EveryStepOfTheRollBack)
{
    for (const auto& [step, name] : kRollbackSteps) {
        SCOPED_TRACE(name);
        SetReplaceFaultHook([step = step](ReplaceStep s) {
            return s == ReplaceStep::RenameFirst ? EACCES : s == step ? EIO : 0;
        });
        bool oldKept = false;
        const std::string message = FailureOf(&oldKept);
        EXPECT_EQ(message.rfind("Die Datei " + First() + " konnte nicht geschrieben werden: Zugriff verweigert", 0), 0u)
            << message;
        if (step == ReplaceStep::RemoveTemporaries) {
            EXPECT_TRUE(oldKept);
            EXPECT_TRUE(BothOld());
        } else {
            // The old data file is not back yet, and the message says where it is.
            EXPECT_FALSE(oldKept);
            EXPECT_NE(message.find("die bisherige Datendatei liegt unter"), std::string::npos) << message;
        }
        // Whatever was left half-done is settled at the next load or save.
        SetReplaceFaultHook({});
        RecoverReplace(First());
        EXPECT_TRUE(BothOld() || BothNew());
        ExpectNoLeftovers();
        WriteFileAtomically(First(), kOldFirst);
        WriteFileAtomically(Second(), kOldSecond);
    }
    // And without a failing roll-back step: both old at once.
    SetReplaceFaultHook([](ReplaceStep s) { return s == ReplaceStep::RenameFirst ? EACCES : 0; });
    bool oldKept = false;
    FailureOf(&oldKept);
    EXPECT_TRUE(oldKept);
    EXPECT_TRUE(BothOld());
    ExpectNoLeftovers();
}

// A crash at any step: after the recovery of the next load both files are old, or both new
// once the new files were complete, and no temporary file stays.
TEST_F(ReplaceTest, ACrashAtAnyStepIsSettledByTheNextLoad)
{
    for (const auto& [step, name] : kForwardSteps) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(KilledAt(step));
        RecoverReplace(First());
        const bool committed = step > ReplaceStep::Commit;
        EXPECT_TRUE(committed ? BothNew() : BothOld());
        ExpectNoLeftovers();
        WriteFileAtomically(First(), kOldFirst);
        WriteFileAtomically(Second(), kOldSecond);
    }
    for (const auto& [step, name] : kRollbackSteps) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(KilledAt(step, ReplaceStep::RenameFirst));
        RecoverReplace(First());
        // Still committed while the journal is not reopened.
        EXPECT_TRUE(step == ReplaceStep::ReopenJournal ? BothNew() : BothOld());
        ExpectNoLeftovers();
        WriteFileAtomically(First(), kOldFirst);
        WriteFileAtomically(Second(), kOldSecond);
    }
}

// A committed save that cannot be finished yet is not thrown away by the next one: that
// one is refused, and the pending save completes once its way is free.
TEST_F(ReplaceTest, APendingSaveThatCannotBeFinishedBlocksTheNextOne)
{
    ASSERT_TRUE(KilledAt(ReplaceStep::RenameFirst));
    // The first file's place is taken by a folder with something in it.
    ASSERT_EQ(::unlink(First().c_str()), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkpath("a.kxs/inhalt"));
    EXPECT_FALSE(RecoverReplace(First()));
    ReplaceTest::TearDown();
    try {
        ReplaceFilesTogether({First(), "x"}, {Second(), "y"});
        ADD_FAILURE() << "no error";
    } catch (const WriteError& e) {
        EXPECT_TRUE(e.OldKept());
        EXPECT_EQ(std::string(e.what()),
                  "Die Datei " + First()
                      + " konnte nicht geschrieben werden: eine frühere, unterbrochene"
                        " Speicherung lässt sich nicht abschließen");
    }
    EXPECT_EQ(Read(Second()), kNewSecond);   // the pending save's, not this one's
    ASSERT_TRUE(QDir(QString::fromStdString(First())).removeRecursively());
    EXPECT_TRUE(RecoverReplace(First()));
    EXPECT_TRUE(BothNew());
    ExpectNoLeftovers();
}

TEST_F(ReplaceTest, ACrashBeforeTheSecondFileExistedRemovesTheNewOneAgain)
{
    ASSERT_EQ(::unlink(Second().c_str()), 0);
    ASSERT_TRUE(KilledAt(ReplaceStep::RestoreSecond, ReplaceStep::RenameFirst));
    RecoverReplace(First());
    EXPECT_EQ(Read(First()), kOldFirst);
    EXPECT_EQ(Entries(), QStringList{"a.kxs"});
}

TEST_F(ReplaceTest, TemporariesHaveTheTargetsPermissionsFromTheStart)
{
    ASSERT_EQ(::chmod(First().c_str(), 0600), 0);
    ASSERT_EQ(::chmod(Second().c_str(), 0640), 0);
    std::vector<unsigned> seen;
    // Seen while the pair is in flight: the new files exist beside the old ones.
    SetReplaceFaultHook([&](ReplaceStep s) {
        if (s == ReplaceStep::Commit) {
            for (const QString& name : Entries()) {
                struct stat st {};
                if (name.endsWith(".neu") && ::stat(Path(name.toStdString()).c_str(), &st) == 0)
                    seen.push_back(st.st_mode & 07777);
            }
        }
        return 0;
    });
    Replace();
    EXPECT_EQ(seen, (std::vector<unsigned>{0600u, 0640u}));
    struct stat st {};
    ASSERT_EQ(::stat(First().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(Second().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ReplaceTest, AFolderInTheWayIsReportedBeforeAnythingChanges)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("c.kxs"));
    try {
        ReplaceFilesTogether({Path("c.kxs"), kNewFirst}, {Second(), kNewSecond});
        ADD_FAILURE() << "no error";
    } catch (const WriteError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Die Datei " + Path("c.kxs")
                      + " konnte nicht geschrieben werden: Ein Ordner dieses Namens ist vorhanden");
        EXPECT_TRUE(e.OldKept());
    }
    EXPECT_EQ(Read(Second()), kOldSecond);
    EXPECT_EQ(Entries(), (QStringList{"a.kxs", "b.kxd", "c.kxs"}));
}

TEST_F(ReplaceTest, SymbolicLinksStayAndTheirTargetsAreReplaced)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("ziel"));
    WriteFileAtomically(Path("ziel/echt.kxs"), kOldFirst);
    ASSERT_EQ(::symlink("ziel/echt.kxs", Path("link.kxs").c_str()), 0);
    ReplaceFilesTogether({Path("link.kxs"), kNewFirst}, {Second(), kNewSecond});
    struct stat st {};
    ASSERT_EQ(::lstat(Path("link.kxs").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Read(Path("ziel/echt.kxs")), kNewFirst);
    EXPECT_EQ(Entries("ziel"), QStringList{"echt.kxs"});
}

namespace {

// The path with its folder resolved, as the journal names files.
std::string Real(const std::string& path)
{
    const std::unique_ptr<char, decltype(&std::free)> folder(::realpath(ExtractFilePath(path).c_str(), nullptr),
                                                             &std::free);
    return folder ? std::string(folder.get()) + "/" + ExtractFileName(path) : path;
}

// A journal as a save writes it: "kvx-paar 1", five fields "<length>:<text>", then whether
// the second file was there.
std::string JournalOf(const std::vector<std::string>& fields, bool hadSecond)
{
    std::string out = "kvx-paar 1\n";
    for (const std::string& f : fields)
        out += std::to_string(f.size()) + ":" + f + "\n";
    return out + (hadSecond ? "1\nende\n" : "0\nende\n");
}

void WriteWithMode(const std::string& file, const std::string& bytes, mode_t mode)
{
    WriteFileAtomically(file, bytes);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
}

bool GiveAway(const std::string& file)
{
    return ::lchown(file.c_str(), ::geteuid() + 4242, static_cast<gid_t>(-1)) == 0;
}

}   // namespace

// A journal beside a settings file that a save of this user did not write (prepared to
// name a file elsewhere, of another user, writable by others, a link, or naming temporaries
// that are not ours) is left alone with the reason; no file changes, and a save is refused
// instead of throwing it away.
TEST_F(ReplaceTest, RecoveryLeavesAJournalItCannotProveItsOwnAlone)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("fremd"));
    const std::string victim = Path("fremd/wichtig.txt");
    WriteFileAtomically(victim, "wichtig");
    const std::string first = Real(First()), second = Real(Second());
    const std::string firstTemp = Real(Path(".a.kxs.neu")), secondTemp = Real(Path(".b.kxd.neu"));
    const std::string journal = Path(".a.kxs.journal"), commit = Path(".a.kxs.commit");
    // Undone, this journal removes the second file it names: the save would have made it.
    const std::string removesData = JournalOf({first, firstTemp, second, secondTemp, ""}, false);
    const bool root = GiveAway(Second()) && ::chown(Second().c_str(), ::geteuid(), static_cast<gid_t>(-1)) == 0;

    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string journal;   // the file the recovery reads
        std::string why;
    };
    std::vector<Case> cases = {
        {"fremder Ordner",
         [&] {
             WriteFileAtomically(firstTemp, "neu");
             WriteWithMode(journal,
                           JournalOf({first, firstTemp, Real(victim), Real(Path("fremd/.wichtig.txt.neu")), ""}, false),
                           0600);
         },
         journal, "sie nennt eine Datei außerhalb ihres Ordners"},
        {"für andere schreibbar",
         [&] {
             WriteFileAtomically(firstTemp, "neu");
             WriteWithMode(journal, removesData, 0666);
         },
         journal, "andere Benutzer dürfen sie ändern"},
        {"eine Verknüpfung",
         [&] {
             WriteFileAtomically(firstTemp, "neu");
             WriteWithMode(Path("fremd/protokoll"), removesData, 0600);
             ASSERT_EQ(::symlink(Path("fremd/protokoll").c_str(), journal.c_str()), 0);
         },
         journal, "sie ist eine symbolische Verknüpfung"},
        {"neue Datei als Verknüpfung",
         [&] {
             ASSERT_EQ(::symlink(victim.c_str(), secondTemp.c_str()), 0);
             WriteWithMode(commit, JournalOf({first, firstTemp, second, secondTemp, ""}, true), 0600);
         },
         commit, "die Datei " + secondTemp + " stammt nicht von diesem Programm"},
    };
    if (root) {
        cases.push_back({"anderer Besitzer",
                         [&] {
                             WriteFileAtomically(firstTemp, "neu");
                             WriteWithMode(journal, removesData, 0600);
                             ASSERT_TRUE(GiveAway(journal));
                         },
                         journal, "sie gehört einem anderen Benutzer"});
        cases.push_back({"neue Datei eines anderen",
                         [&] {
                             WriteFileAtomically(firstTemp, "fremd");
                             ASSERT_TRUE(GiveAway(firstTemp));
                             WriteWithMode(commit, JournalOf({first, firstTemp, second, secondTemp, ""}, true), 0600);
                         },
                         commit, "die Datei " + firstTemp + " stammt nicht von diesem Programm"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const QStringList prepared = Entries();
        const std::string warning =
            "Die Protokolldatei " + Real(c.journal) + " einer unterbrochenen Speicherung bleibt unberührt: " + c.why;
        std::string shown;
        EXPECT_FALSE(RecoverReplace(First(), &shown));
        EXPECT_EQ(shown, warning);
        EXPECT_EQ(Read(victim), "wichtig");
        EXPECT_TRUE(BothOld());
        EXPECT_EQ(Entries(), prepared);
        EXPECT_EQ(FailureOf(),
                  "Die Datei " + First()
                      + " konnte nicht geschrieben werden: eine frühere, unterbrochene Speicherung lässt sich nicht"
                        " abschließen - "
                      + warning);
        EXPECT_TRUE(BothOld());
        EXPECT_EQ(Entries(), prepared);
        for (const std::string& f : {journal, commit, firstTemp, secondTemp, Path("fremd/protokoll")})
            ::unlink(f.c_str());
    }
    EXPECT_EQ(Read(victim), "wichtig");
}

// Saving through a linked folder and crashing after the data file was replaced is finished
// by a load through any other spelling of the same folder, and later saves work.
TEST_F(ReplaceTest, ACrashIsSettledWhateverWayTheFolderIsSpelled)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("echt"));
    ASSERT_EQ(::symlink("echt", Path("verweis").c_str()), 0);
    const struct {
        const char* savedAs;
        const char* loadedAs;
    } cases[] = {{"verweis", "echt"}, {"echt", "verweis"}, {"echt/../verweis", "./echt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.savedAs) + " -> " + c.loadedAs);
        WriteFileAtomically(Path("echt/a.kxs"), kOldFirst);
        WriteFileAtomically(Path("echt/b.kxd"), kOldSecond);
        const std::string saved = Path(c.savedAs) + "/";
        ASSERT_TRUE(KilledAt(ReplaceStep::RenameFirst, std::nullopt, [&] {
            ReplaceFilesTogether({saved + "a.kxs", kNewFirst}, {saved + "b.kxd", kNewSecond});
        }));
        EXPECT_EQ(Read(Path("echt/b.kxd")), kNewSecond);   // the moment of the mixed pair
        const std::string loaded = Path(c.loadedAs) + "/";
        std::string warning;
        EXPECT_TRUE(RecoverReplace(loaded + "a.kxs", &warning));
        EXPECT_EQ(warning, "");
        EXPECT_EQ(Read(Path("echt/a.kxs")), kNewFirst);
        EXPECT_EQ(Read(Path("echt/b.kxd")), kNewSecond);
        EXPECT_EQ(Entries("echt"), (QStringList{"a.kxs", "b.kxd"}));
        ReplaceFilesTogether({loaded + "a.kxs", "x"}, {loaded + "b.kxd", "y"});
        EXPECT_EQ(Read(Path("echt/a.kxs")), "x");
        EXPECT_EQ(Entries("echt"), (QStringList{"a.kxs", "b.kxd"}));
    }
}

namespace {

// A save in another process, held at one of its steps until Release().
class HeldSave {
public:
    HeldSave(const std::function<void()>& save, ReplaceStep at)
    {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            SetReplaceFaultHook([this, at](ReplaceStep s) {
                char c = 'r';
                if (s == at && (::write(ready_[1], &c, 1) != 1 || ::read(go_[0], &c, 1) != 1))
                    ::_exit(3);
                return 0;
            });
            int status = 0;
            try {
                save();
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        char c = 0;
        held_ = child_ > 0 && ::read(ready_[0], &c, 1) == 1;
    }
    ~HeldSave()
    {
        Release();
        Wait();
        for (int fd : {ready_[0], ready_[1], go_[0], go_[1]})
            if (fd >= 0)
                ::close(fd);
    }
    HeldSave(const HeldSave&) = delete;
    HeldSave& operator=(const HeldSave&) = delete;

    bool Held() const { return held_; }
    void Release()
    {
        if (held_ && ::write(go_[1], "g", 1) == 1)
            held_ = false;
    }
    // The child's exit status: 0 when its save succeeded.
    int Wait()
    {
        if (child_ <= 0)
            return -1;
        int status = 0;
        ::waitpid(child_, &status, 0);
        child_ = -1;
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exit_;
    }

private:
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    pid_t child_ = -1;
    bool held_ = false;
    int exit_ = -1;
};

}   // namespace

// A second save of the pair while another program's save holds it: it waits briefly, then
// says so; a load meanwhile leaves the live journal alone. The first save ends as planned.
TEST_F(ReplaceTest, ASecondSaveDuringALongOneIsRefusedAndTouchesNothing)
{
    HeldSave other([this] { Replace(); }, ReplaceStep::WriteSecondTemp);
    ASSERT_TRUE(other.Held());
    const QStringList inFlight = Entries();
    bool oldKept = false;
    try {
        ReplaceFilesTogether({First(), "x"}, {Second(), "y"});
        ADD_FAILURE() << "no error";
    } catch (const WriteError& e) {
        oldKept = e.OldKept();
        EXPECT_EQ(std::string(e.what()), "Die Datei " + First()
                                             + " konnte nicht geschrieben werden: Die Dateien werden gerade von"
                                               " einem anderen Programm gespeichert");
    }
    EXPECT_TRUE(oldKept);
    std::string warning;
    EXPECT_FALSE(RecoverReplace(First(), &warning));
    EXPECT_EQ(warning, "Die Dateien werden gerade von einem anderen Programm gespeichert");
    EXPECT_EQ(Entries(), inFlight);
    EXPECT_TRUE(BothOld());
    other.Release();
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_TRUE(BothNew());
    ExpectNoLeftovers();
}

// A save that meets another one about to end waits for it and then replaces its result.
TEST_F(ReplaceTest, ASecondSaveWaitsForAShortOne)
{
    HeldSave other([this] { Replace(); }, ReplaceStep::RenameFirst);
    ASSERT_TRUE(other.Held());
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Release();
    });
    ReplaceFilesTogether({First(), "x"}, {Second(), "y"});
    release.join();
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(Read(First()), "x");
    EXPECT_EQ(Read(Second()), "y");
    ExpectNoLeftovers();
}
