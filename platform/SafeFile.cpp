#include "platform/SafeFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxLinkHops = 40;
// How long a save or a recovery waits for another program's save of the same pair.
constexpr auto kLockWait = std::chrono::seconds(2);
const char* const kBusyText = "Die Dateien werden gerade von einem anderen Programm gespeichert";

std::string NotWritten(const std::string& fileName, const std::string& reason)
{
    return "Die Datei " + fileName + " konnte nicht geschrieben werden: " + reason;
}

std::string NotWritten(const std::string& fileName, int err) { return NotWritten(fileName, ErrnoText(err)); }

[[noreturn]] void Fail(const std::string& fileName, int err, bool oldKept = true)
{
    throw WriteError(NotWritten(fileName, err), oldKept);
}

std::string TempPrefix(const std::string& fileName)
{
    // A long base name is shortened so that the temporary name stays within the name limit.
    return "." + ExtractFileName(fileName).substr(0, 120) + ".";
}

// A name in the target's folder that no other writer uses; O_EXCL settles any race.
// The process id in it lets a later write tell the leftovers of a killed writer.
std::string TempName(const std::string& fileName, unsigned attempt)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    return ExtractFilePath(fileName) + TempPrefix(fileName) + std::to_string(::getpid()) + "."
        + std::to_string(counter++) + "." + std::to_string((ticks ^ (attempt * 2654435761u)) & 0xFFFFFF) + ".tmp";
}

bool AllDigits(std::string_view text) { return !text.empty() && text.find_first_not_of("0123456789") == text.npos; }

// The writer's process id when name is "<prefix><pid>.<n>.<x>.tmp", else 0.
pid_t TempOwnerPid(std::string_view name, std::string_view prefix)
{
    constexpr std::string_view kTail = ".tmp";
    if (name.size() <= prefix.size() + kTail.size() || name.substr(0, prefix.size()) != prefix
        || name.substr(name.size() - kTail.size()) != kTail)
        return 0;
    const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - kTail.size());
    const size_t dot1 = middle.find('.');
    const size_t dot2 = dot1 == middle.npos ? middle.npos : middle.find('.', dot1 + 1);
    if (dot2 == middle.npos || !AllDigits(middle.substr(0, dot1)) || dot1 > 9
        || !AllDigits(middle.substr(dot1 + 1, dot2 - dot1 - 1)) || !AllDigits(middle.substr(dot2 + 1)))
        return 0;
    pid_t pid = 0;
    for (const char c : middle.substr(0, dot1))
        pid = pid * 10 + (c - '0');
    return pid;
}

bool ProcessGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the temporaries that killed writers of this target left: only ours (this user's
// regular files) and only of processes that no longer run, so a live writer keeps its file.
void RemoveStaleTemporaries(const std::string& target)
{
    const std::string folder = ExtractFilePath(target);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return;
    const std::string prefix = TempPrefix(target);
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t pid = TempOwnerPid(entry->d_name, prefix);
        struct stat st {};
        if (pid <= 0 || pid == ::getpid() || !ProcessGone(pid)
            || ::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

bool WriteAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The permission bits a new version of fileName starts with: those of the old file, so
// that content meant for its owner is never readable by others, not even briefly.
bool OldMode(const std::string& fileName, mode_t& mode)
{
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    mode = st.st_mode & 07777;
    return true;
}

// Writes bytes into the new file temp, durably. 0 or the errno of the failure; on failure
// temp is gone again. Without an old target the file gets freshMode (less the umask).
int WriteNewFile(const std::string& temp, const std::string& target, std::string_view bytes, mode_t freshMode = 0666)
{
    mode_t mode = freshMode;
    const bool hadOld = OldMode(target, mode);
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, hadOld ? mode & 0777 : mode);
    if (fd < 0)
        return errno;
    int err = 0;
    if (hadOld && ::fchmod(fd, mode) != 0)
        err = errno;
    if (err == 0 && !WriteAll(fd, bytes))
        err = errno;
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        ::unlink(temp.c_str());
    return err;
}

// Makes renames and removals in the folder of fileName durable.
void SyncFolder(const std::string& fileName)
{
    const std::string folder = ExtractFilePath(fileName);
    const std::string dir = folder.empty() ? std::string(".") : folder;
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// The file a path names once the links of its last part are followed: 0, or ELOOP when the
// links never end. A broken link gives the file it would create.
int FollowLinks(const std::string& fileName, std::string& resolved)
{
    std::string path = fileName;
    for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        if (hops == kMaxLinkHops) {
            resolved = path;
            return ELOOP;
        }
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
        if (n < 0 || static_cast<size_t>(n) >= buf.size())
            break;   // changed under us: writing will say what is wrong
        const std::string target(buf.data(), static_cast<size_t>(n));
        path = !target.empty() && target[0] == '/' ? target : ExtractFilePath(path) + target;
    }
    resolved = path;
    return 0;
}

// The links of fileName followed; a loop fails with the name the caller gave.
std::string FollowOrFail(const std::string& fileName)
{
    if (fileName.empty() || ExtractFileName(fileName).empty())
        Fail(fileName, EISDIR);
    std::string target;
    if (const int err = FollowLinks(fileName, target))
        Fail(fileName, err);
    return target;
}

// Only a regular file (or none yet) may be replaced: a rename over a device, a pipe or a
// socket would put a file in its place.
void RefuseNonRegular(const std::string& shown, const std::string& target)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0)
        return;   // none yet, or the folder is missing: the write says which
    if (S_ISDIR(st.st_mode))
        Fail(shown, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw WriteError(NotRegularFileText(shown), true);
}

std::string Absolute(const std::string& fileName)
{
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(fileName, ec);
    return ec ? fileName : abs.lexically_normal().string();
}

// The path with its folder resolved, so that every spelling of one file (through a linked
// folder, with "..", relative) gives the same text.
std::string Canonical(const std::string& path)
{
    const std::string folder = ExtractFilePath(path);
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.empty() ? "." : folder.c_str(), nullptr),
                                                           &std::free);
    if (!real)
        return Absolute(path);
    std::string out(real.get());
    if (out.empty() || out.back() != '/')
        out += '/';
    return out + ExtractFileName(path);
}

// The advisory lock on a folder while a pair in it is saved or recovered, so that a second
// program waits for the first instead of taking its live journal for a crash.
class FolderLock {
public:
    explicit FolderLock(const std::string& fileName)
    {
        const std::string folder = ExtractFilePath(fileName);
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False only when another holds the lock for longer than a brief wait. Where the folder
    // cannot be opened or locked at all, the save goes on and its steps report what fails.
    bool Acquire() const
    {
        if (fd_ < 0)
            return true;
        const auto deadline = std::chrono::steady_clock::now() + kLockWait;
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    int fd_ = -1;
};

// ---- the two-file transaction ----

std::function<int(ReplaceStep)>& FaultHook()
{
    static std::function<int(ReplaceStep)> hook;
    return hook;
}

// 0, or the errno the test seam wants this step to fail with.
int Injected(ReplaceStep step)
{
    const auto& hook = FaultHook();
    return hook ? hook(step) : 0;
}

// Runs one step of the save unless the test seam fails it.
template <typename Body>
int Step(ReplaceStep s, Body&& body)
{
    const int injected = Injected(s);
    return injected != 0 ? injected : body();
}

std::string SideFile(const std::string& fileName, const char* purpose)
{
    return ExtractFilePath(fileName) + TempPrefix(fileName) + purpose;
}

// What a replace in flight needs to finish or undo it; kept in the journal. All paths have
// their folders resolved.
struct Plan {
    std::string first, firstTemp, second, secondTemp, backup;
    bool hadSecond = false;
    std::string journal, commit;   // not stored: they follow from first
};

const char* const kJournalHead = "kvx-paar 1\n";

// Fields as "<length>:<bytes>\n", so that no file name can break the format.
std::string JournalText(const Plan& p)
{
    std::string out = kJournalHead;
    for (const std::string* field : {&p.first, &p.firstTemp, &p.second, &p.secondTemp, &p.backup}) {
        out += std::to_string(field->size()) + ":" + *field + "\n";
    }
    out += p.hadSecond ? "1\nende\n" : "0\nende\n";
    return out;
}

bool ParseJournal(const std::string& text, Plan& p)
{
    if (text.compare(0, std::strlen(kJournalHead), kJournalHead) != 0)
        return false;
    size_t pos = std::strlen(kJournalHead);
    for (std::string* field : {&p.first, &p.firstTemp, &p.second, &p.secondTemp, &p.backup}) {
        const size_t colon = text.find(':', pos);
        if (colon == std::string::npos || colon == pos || colon - pos > 5)
            return false;
        size_t length = 0;
        for (size_t i = pos; i < colon; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            length = length * 10 + static_cast<size_t>(text[i] - '0');
        }
        if (colon + 1 + length + 1 > text.size() || text[colon + 1 + length] != '\n')
            return false;
        *field = text.substr(colon + 1, length);
        pos = colon + 1 + length + 1;
    }
    const std::string rest = text.substr(pos);
    if (rest != "1\nende\n" && rest != "0\nende\n")
        return false;
    p.hadSecond = rest[0] == '1';
    return !p.first.empty() && !p.second.empty() && p.firstTemp == SideFile(p.first, "neu")
        && p.secondTemp == SideFile(p.second, "neu") && (p.backup.empty() || p.backup == SideFile(p.second, "alt"));
}

std::string LeftAlone(const std::string& journal, const std::string& why)
{
    return "Die Protokolldatei " + journal + " einer unterbrochenen Speicherung bleibt unberührt: " + why;
}

// Reads a journal that this user wrote: a regular file of its own (not a link), which no one
// else may change. Else false and why not.
bool ReadOwnJournal(const std::string& file, std::string& text, std::string& why)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = errno == ELOOP ? "sie ist eine symbolische Verknüpfung" : ErrnoText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        why = "sie ist keine reguläre Datei";
    else if (st.st_uid != ::geteuid())
        why = "sie gehört einem anderen Benutzer";
    else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        why = "andere Benutzer dürfen sie ändern";
    ::close(fd);
    if (!why.empty())
        return false;
    if (!ReadWholeFile(file, text)) {
        why = ErrnoText(errno);
        return false;
    }
    return true;
}

// A file the recovery may rename or remove: absent, or a regular file (not a link) that this
// user made where owned is asked.
bool MayTouch(const std::string& file, bool owned)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) && (!owned || st.st_uid == ::geteuid());
}

// Why a parsed journal is not one that a save of `first` wrote; empty when it is. Only files
// of the pair in first's folder qualify, and temporaries only as this user made them.
std::string NotOurs(const Plan& p, const std::string& first)
{
    if (p.first != first)
        return "sie gehört zu einer anderen Datei";
    const std::string name = ExtractFileName(p.second);
    if (ExtractFilePath(p.second) != ExtractFilePath(first) || name.empty() || name == "." || name == ".."
        || p.second == first || p.second == p.firstTemp || p.second == p.journal || p.second == p.commit)
        return "sie nennt eine Datei außerhalb ihres Ordners";
    const std::pair<const std::string*, bool> touched[] = {
        {&p.firstTemp, true},
        {&p.secondTemp, true},
        {&p.backup, false},   // a second name of the old data file, whoever owns that
        {&p.second, !p.hadSecond},   // removed by an undo only when the save made it
    };
    for (const auto& [file, owned] : touched)
        if (!file->empty() && !MayTouch(*file, owned))
            return "die Datei " + *file + " stammt nicht von diesem Programm";
    return {};
}

void RemoveIfThere(const std::string& fileName)
{
    if (!fileName.empty())
        ::unlink(fileName.c_str());
}

// Undoes a replace that never reached its commit, or was rolled back after it.
void UndoPlan(const Plan& p)
{
    struct stat st {};
    if (p.hadSecond && !p.backup.empty() && ::lstat(p.backup.c_str(), &st) == 0) {
        if (::rename(p.backup.c_str(), p.second.c_str()) != 0)
            return;   // the old data stays under the backup name until a later try succeeds
    } else if (!p.hadSecond && ::lstat(p.secondTemp.c_str(), &st) != 0 && ::lstat(p.firstTemp.c_str(), &st) == 0) {
        // The new second file had been renamed into place, where there was none before.
        ::unlink(p.second.c_str());
    }
    RemoveIfThere(p.backup);   // still there when it was a second link to the unchanged file
    RemoveIfThere(p.secondTemp);
    RemoveIfThere(p.firstTemp);
    SyncFolder(p.second);
    SyncFolder(p.first);
}

// Finishes a committed replace: both new files were complete before the commit.
bool FinishPlan(const Plan& p)
{
    struct stat st {};
    if (::lstat(p.secondTemp.c_str(), &st) == 0 && ::rename(p.secondTemp.c_str(), p.second.c_str()) != 0)
        return false;
    if (::lstat(p.firstTemp.c_str(), &st) == 0 && ::rename(p.firstTemp.c_str(), p.first.c_str()) != 0)
        return false;
    SyncFolder(p.second);
    SyncFolder(p.first);
    RemoveIfThere(p.backup);
    SyncFolder(p.second);
    return true;
}

Plan PlanFor(const std::string& first)
{
    Plan p;
    p.first = first;
    p.journal = SideFile(first, "journal");
    p.commit = SideFile(first, "commit");
    return p;
}

// Finishes or undoes an interrupted save of the pair whose first file is `first` (resolved);
// the caller holds the folder's lock. False, with the reason in warning where there is one,
// when something stays pending.
bool RecoverLocked(const std::string& first, std::string& warning)
{
    Plan p = PlanFor(first);
    struct stat st {};
    const bool committed = ::lstat(p.commit.c_str(), &st) == 0;
    if (!committed && ::lstat(p.journal.c_str(), &st) != 0)
        return true;
    const std::string& journal = committed ? p.commit : p.journal;
    std::string text, why;
    if (!ReadOwnJournal(journal, text, why)) {
        warning = LeftAlone(journal, why);
        return false;
    }
    if (!ParseJournal(text, p)) {
        if (committed) {
            warning = LeftAlone(journal, "sie ist beschädigt");
            return false;
        }
        // A journal cut short was never followed by any other file: it is all there is to undo.
        ::unlink(journal.c_str());
        SyncFolder(first);
        return true;
    }
    if (why = NotOurs(p, first); !why.empty()) {
        warning = LeftAlone(journal, why);
        return false;
    }
    if (committed) {
        if (!FinishPlan(p))
            return false;
    } else {
        UndoPlan(p);
    }
    ::unlink(journal.c_str());
    SyncFolder(first);
    return true;
}

// ---- the phases of a save, in the order of the journal's states ----

// Resolves both names and settles an earlier save of the pair; the caller holds the lock.
Plan PrepareReplace(const FileContent& first, const FileContent& second, const std::string& firstFile,
                    const std::string& secondFile)
{
    Plan p = PlanFor(firstFile);
    p.second = secondFile;
    // An earlier save still in flight comes first; its backup must not be lost to this one.
    std::string warning;
    if (!RecoverLocked(p.first, warning))
        throw WriteError(NotWritten(first.fileName,
                                    "eine frühere, unterbrochene Speicherung lässt sich nicht abschließen")
                             + (warning.empty() ? std::string() : " - " + warning),
                         true);
    RefuseNonRegular(first.fileName, p.first);
    RefuseNonRegular(second.fileName, p.second);
    p.firstTemp = SideFile(p.first, "neu");
    p.secondTemp = SideFile(p.second, "neu");
    struct stat st {};
    p.hadSecond = ::lstat(p.second.c_str(), &st) == 0;
    if (p.hadSecond)
        p.backup = SideFile(p.second, "alt");
    // Leftovers of a save that left no journal are ours and in the way.
    for (const std::string& stale : {p.firstTemp, p.secondTemp, p.backup})
        RemoveIfThere(stale);
    return p;
}

// Before the commit a failure leaves both old files; removing what was made is enough.
[[noreturn]] void Abandon(const Plan& p, const std::string& shown, int err)
{
    RemoveIfThere(p.firstTemp);
    RemoveIfThere(p.secondTemp);
    RemoveIfThere(p.backup);
    RemoveIfThere(p.journal);
    SyncFolder(p.second);
    SyncFolder(p.first);
    Fail(shown, err);
}

// The "journal" state: the journal, then both new files and a second name for the old
// second file. A crash in it is undone.
void WriteUndoable(const Plan& p, const FileContent& first, const FileContent& second)
{
    if (const int err = Step(ReplaceStep::WriteJournal, [&] {
            // Readable and writable by this user only: recovery trusts no other journal.
            const int e = WriteNewFile(p.journal, std::string(), JournalText(p), 0600);
            if (e == 0)
                SyncFolder(p.first);
            return e;
        }))
        Abandon(p, first.fileName, err);
    if (const int err =
            Step(ReplaceStep::WriteFirstTemp, [&] { return WriteNewFile(p.firstTemp, p.first, first.bytes); }))
        Abandon(p, first.fileName, err);
    if (const int err =
            Step(ReplaceStep::WriteSecondTemp, [&] { return WriteNewFile(p.secondTemp, p.second, second.bytes); }))
        Abandon(p, second.fileName, err);
    if (p.hadSecond) {
        // A second name for the old second file, so that it can come back if the first file
        // cannot be replaced after it. Where links are not to be had, a copy.
        if (const int err = Step(ReplaceStep::LinkBackup, [&] {
                if (::link(p.second.c_str(), p.backup.c_str()) == 0)
                    return 0;
                const int linkError = errno;
                std::string old;
                if (!ReadWholeFile(p.second, old))
                    return linkError;
                return WriteNewFile(p.backup, p.second, old);
            }))
            Abandon(p, second.fileName, err);
    }
    SyncFolder(p.second);
}

// Journal to "commit": from here on a crash finishes the save.
void Commit(const Plan& p, const FileContent& first)
{
    if (const int err = Step(ReplaceStep::Commit, [&] {
            if (::rename(p.journal.c_str(), p.commit.c_str()) != 0)
                return errno;
            SyncFolder(p.first);
            return 0;
        }))
        Abandon(p, first.fileName, err);
}

// The "commit" state: the second file, then the first, go into place. 0, or the errno of the
// rename that failed, which file that was, and whether the second one was already replaced.
struct Renamed {
    int failure = 0;
    const std::string* failedName = nullptr;
    bool secondReplaced = false;
};

Renamed RenameCommitted(const Plan& p, const FileContent& first, const FileContent& second)
{
    Renamed r;
    r.failure = Step(ReplaceStep::RenameSecond,
                     [&] { return ::rename(p.secondTemp.c_str(), p.second.c_str()) == 0 ? 0 : errno; });
    if (r.failure != 0) {
        r.failedName = &second.fileName;
        return r;
    }
    r.secondReplaced = true;
    r.failure = Step(ReplaceStep::RenameFirst,
                     [&] { return ::rename(p.firstTemp.c_str(), p.first.c_str()) == 0 ? 0 : errno; });
    if (r.failure != 0)
        r.failedName = &first.fileName;
    return r;
}

// Done; what cannot be removed now goes with the next save or load.
void RemoveCommit(const Plan& p)
{
    SyncFolder(p.second);
    SyncFolder(p.first);
    Step(ReplaceStep::RemoveJournal, [&] {
        RemoveIfThere(p.backup);
        SyncFolder(p.second);
        const int e = ::unlink(p.commit.c_str()) == 0 ? 0 : errno;
        SyncFolder(p.first);
        return e;
    });
}

// Rolling back after the commit: the journal goes back to "undo" first, so that a crash
// from here on is undone too. Always throws.
[[noreturn]] void RollBack(const Plan& p, const Renamed& r)
{
    const std::string lost = "; die bisherige Datendatei liegt unter " + p.backup;
    if (Step(ReplaceStep::ReopenJournal, [&] {
            if (::rename(p.commit.c_str(), p.journal.c_str()) != 0)
                return errno;
            SyncFolder(p.first);
            return 0;
        })) {
        // The next load finishes the save instead.
        throw WriteError(NotWritten(*r.failedName, r.failure)
                             + (r.secondReplaced && p.hadSecond ? lost : std::string()),
                         !r.secondReplaced);
    }
    if (r.secondReplaced) {
        if (Step(ReplaceStep::RestoreSecond, [&] {
                const int e = p.hadSecond ? ::rename(p.backup.c_str(), p.second.c_str()) : ::unlink(p.second.c_str());
                return e == 0 ? 0 : errno;
            }))
            throw WriteError(NotWritten(*r.failedName, r.failure) + (p.hadSecond ? lost : std::string()), false);
        SyncFolder(p.second);
    }
    Step(ReplaceStep::RemoveTemporaries, [&] {
        RemoveIfThere(p.firstTemp);
        RemoveIfThere(p.secondTemp);
        if (!r.secondReplaced)
            RemoveIfThere(p.backup);
        SyncFolder(p.second);
        const int e = ::unlink(p.journal.c_str()) == 0 ? 0 : errno;
        SyncFolder(p.first);
        return e;
    });
    Fail(*r.failedName, r.failure);
}

}   // namespace

std::string ErrnoText(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return "Zugriff verweigert";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "Kein Speicherplatz auf dem Datenträger";
    case ENOENT:
    case ENOTDIR: return "Der Ordner wurde nicht gefunden";
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST: return "Ein Ordner dieses Namens ist vorhanden";
    case EFBIG:
    case EOVERFLOW: return "Die Datei ist zu groß";
    case ELOOP: return "Zu viele symbolische Verknüpfungen";
    case ENOMEM: return "Nicht genügend Arbeitsspeicher";
    case ENAMETOOLONG: return "Der Dateiname ist zu lang";
    case EIO: return "Fehler beim Lesen oder Schreiben des Datenträgers";
    case ETXTBSY: return "Die Datei ist ein laufendes Programm";
    case EBUSY: return "Die Datei oder der Datenträger wird gerade benutzt";
    case EXDEV: return "Die Dateien liegen auf verschiedenen Datenträgern";
    case EMLINK: return "Zu viele Verweise auf die Datei";
    case EMFILE:
    case ENFILE: return "Zu viele offene Dateien";
    case EINVAL: return "Ungültiger Name oder Vorgang";
    case EAGAIN: return "Die Datei ist vorübergehend nicht verfügbar";
    case EINTR: return "Der Vorgang wurde unterbrochen";
    case ENXIO:
    case ENODEV: return "Das Gerät ist nicht vorhanden";
    case EBADF: return "Die Datei ist nicht geöffnet";
    case EFAULT: return "Ungültige Speicheradresse";
    case ENOLCK: return "Die Datei lässt sich nicht sperren";
    case ESTALE: return "Die Datei auf dem Netzlaufwerk ist nicht mehr gültig";
    case ENOTSUP: return "Der Vorgang wird von diesem Dateisystem nicht unterstützt";
    case ENOSYS: return "Der Vorgang wird nicht unterstützt";
    case ETIMEDOUT: return "Zeitüberschreitung beim Zugriff auf den Datenträger";
#ifdef EUCLEAN
    case EUCLEAN: return "Das Dateisystem ist beschädigt";
#endif
    case ENOTCONN:
    case ECONNRESET:
    case ECONNABORTED:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH: return "Die Verbindung zum Netzlaufwerk ist unterbrochen";
    default: return "Unbekannter Fehler (Nummer " + std::to_string(err) + ")";
    }
}

std::string ResolveLinks(const std::string& fileName)
{
    std::string path;
    FollowLinks(fileName, path);
    return path;
}

void WriteFileAtomically(const std::string& fileName, std::string_view bytes)
{
    const std::string target = FollowOrFail(fileName);
    RefuseNonRegular(fileName, target);
    RemoveStaleTemporaries(target);

    std::string temp;
    int err = EEXIST;
    for (unsigned attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temp = TempName(target, attempt);
        err = WriteNewFile(temp, target, bytes);
    }
    if (err != 0)
        Fail(fileName, err);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        Fail(fileName, err);
    }
    // Make the rename itself durable; a failure here no longer endangers either file.
    SyncFolder(target);
}

void SetReplaceFaultHook(std::function<int(ReplaceStep)> hook) { FaultHook() = std::move(hook); }

bool RecoverReplace(const std::string& firstFile, std::string* warning)
{
    std::string target, found;
    if (FollowLinks(firstFile, target) != 0)
        return true;   // a loop is no file of a pair; reading it says so
    const std::string first = Canonical(target);
    const Plan p = PlanFor(first);
    struct stat st {};
    if (::lstat(p.commit.c_str(), &st) != 0 && ::lstat(p.journal.c_str(), &st) != 0)
        return true;   // the common case: no save was cut short, and none waits on a lock
    const FolderLock lock(first);
    bool settled = false;
    if (!lock.Acquire())
        found = kBusyText;
    else
        settled = RecoverLocked(first, found);
    if (warning)
        *warning = found;
    return settled;
}

void ReplaceFilesTogether(const FileContent& first, const FileContent& second)
{
    const std::string firstFile = Canonical(FollowOrFail(first.fileName));
    const std::string secondFile = Canonical(FollowOrFail(second.fileName));
    if (firstFile == secondFile)
        throw WriteError("Die Datei " + second.fileName
                             + " konnte nicht geschrieben werden: sie ist dieselbe Datei wie " + first.fileName,
                         true);
    const FolderLock lock(firstFile);
    if (!lock.Acquire())
        throw WriteError(NotWritten(first.fileName, kBusyText), true);

    const Plan p = PrepareReplace(first, second, firstFile, secondFile);
    WriteUndoable(p, first, second);
    Commit(p, first);
    const Renamed r = RenameCommitted(p, first, second);
    if (r.failure != 0)
        RollBack(p, r);
    RemoveCommit(p);
}

bool ReadWholeFile(const std::string& fileName, std::string& bytes)
{
    // Opening a pipe without a writer would wait for ever; O_NONBLOCK returns at once.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    std::string out;
    // One buffer of the file's size: growing by doubling would copy it and hold it twice.
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    bytes = std::move(out);
    return true;
}

bool FileExists(const std::string& fileName)
{
    struct stat st {};
    return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& fileName)
{
    struct stat st {};
    return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string NotRegularFileText(const std::string& fileName)
{
    return "Die Datei " + fileName + " ist keine reguläre Datei";
}

std::string ExtractFileName(const std::string& path)
{
    const size_t pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string ExtractFilePath(const std::string& path)
{
    const size_t pos = path.find_last_of("/\\");
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}
