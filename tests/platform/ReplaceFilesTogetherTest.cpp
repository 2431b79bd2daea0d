#include <gtest/gtest.h>

#include <QDir>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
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

    // Runs the replace in a child that is killed at `killAt` (after a failure injected at
    // `failAt`, if any); true when the child really died there.
    bool KilledAt(ReplaceStep killAt, std::optional<ReplaceStep> failAt = std::nullopt) const
    {
        const pid_t child = ::fork();
        if (child == 0) {
            SetReplaceFaultHook([=](ReplaceStep s) {
                if (s == killAt)
                    ::raise(SIGKILL);
                return failAt && s == *failAt ? EIO : 0;
            });
            try {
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
