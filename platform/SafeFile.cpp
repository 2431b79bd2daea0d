#include "platform/SafeFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string NotWritten(const std::string& fileName, int err)
{
    return "Die Datei " + fileName + " konnte nicht geschrieben werden: " + ErrnoText(err);
}

[[noreturn]] void Fail(const std::string& fileName, int err, bool oldKept = true)
{
    throw WriteError(NotWritten(fileName, err), oldKept);
}

// A name in the target's folder that no other writer uses; O_EXCL settles any race.
std::string TempName(const std::string& fileName, unsigned attempt)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    // A long base name is shortened so that the temporary name stays within the name limit.
    return ExtractFilePath(fileName) + "." + ExtractFileName(fileName).substr(0, 120) + "." + std::to_string(::getpid())
        + "." + std::to_string(counter++) + "." + std::to_string((ticks ^ (attempt * 2654435761u)) & 0xFFFFFF) + ".tmp";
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
// temp is gone again.
int WriteNewFile(const std::string& temp, const std::string& target, std::string_view bytes)
{
    mode_t mode = 0666;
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

bool IsFolder(const std::string& fileName)
{
    struct stat st {};
    return ::stat(fileName.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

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

std::string SideFile(const std::string& fileName, const char* purpose)
{
    return ExtractFilePath(fileName) + "." + ExtractFileName(fileName).substr(0, 120) + "." + purpose;
}

// What a replace in flight needs to finish or undo it; kept in the journal.
struct Plan {
    std::string first, firstTemp, second, secondTemp, backup;
    bool hadSecond = false;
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
    // Only our own side files are ever touched.
    return !p.first.empty() && !p.second.empty() && p.firstTemp == SideFile(p.first, "neu")
        && p.secondTemp == SideFile(p.second, "neu") && (p.backup.empty() || p.backup == SideFile(p.second, "alt"));
}

std::string Absolute(const std::string& fileName)
{
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(fileName, ec);
    return ec ? fileName : abs.lexically_normal().string();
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
    case EFBIG: return "Die Datei ist zu groß";
    case ELOOP: return "Zu viele symbolische Verknüpfungen";
    case ENOMEM: return "Nicht genügend Arbeitsspeicher";
    default: return std::strerror(err);
    }
}

std::string ResolveLinks(const std::string& fileName)
{
    std::string path = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
        if (n < 0 || static_cast<size_t>(n) >= buf.size())
            return path;
        const std::string target(buf.data(), static_cast<size_t>(n));
        path = !target.empty() && target[0] == '/' ? target : ExtractFilePath(path) + target;
    }
    return path;   // a loop: writing will say so
}

void WriteFileAtomically(const std::string& fileName, std::string_view bytes)
{
    if (fileName.empty() || ExtractFileName(fileName).empty())
        Fail(fileName, EISDIR);
    const std::string target = ResolveLinks(fileName);
    if (IsFolder(target))
        Fail(fileName, EISDIR);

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

bool RecoverReplace(const std::string& firstFile)
{
    const std::string first = Absolute(ResolveLinks(firstFile));
    const std::string journal = SideFile(first, "journal");
    const std::string commit = SideFile(first, "commit");
    std::string text;
    Plan p;
    if (ReadWholeFile(commit, text)) {
        if (!ParseJournal(text, p) || p.first != first || !FinishPlan(p))
            return false;
        ::unlink(commit.c_str());
        SyncFolder(first);
        return true;
    }
    if (!ReadWholeFile(journal, text))
        return true;
    // A journal cut short was never followed by any other file: it is all there is to undo.
    // (One that names another place is from before the folder moved: nothing of it is here.)
    if (ParseJournal(text, p) && p.first == first)
        UndoPlan(p);
    ::unlink(journal.c_str());
    SyncFolder(first);
    return true;
}

void ReplaceFilesTogether(const FileContent& first, const FileContent& second)
{
    for (const FileContent* f : {&first, &second})
        if (f->fileName.empty() || ExtractFileName(f->fileName).empty())
            Fail(f->fileName, EISDIR);

    Plan p;
    p.first = Absolute(ResolveLinks(first.fileName));
    p.second = Absolute(ResolveLinks(second.fileName));
    if (p.first == p.second)
        throw WriteError("Die Datei " + second.fileName
                             + " konnte nicht geschrieben werden: sie ist dieselbe Datei wie " + first.fileName,
                         true);

    // An earlier save still in flight comes first; its backup must not be lost to this one.
    if (!RecoverReplace(p.first))
        throw WriteError("Die Datei " + first.fileName
                             + " konnte nicht geschrieben werden: eine frühere, unterbrochene Speicherung lässt sich"
                               " nicht abschließen",
                         true);
    for (const auto& [path, shown] : {std::pair{p.first, first.fileName}, std::pair{p.second, second.fileName}})
        if (IsFolder(path))
            Fail(shown, EISDIR);
    p.firstTemp = SideFile(p.first, "neu");
    p.secondTemp = SideFile(p.second, "neu");
    struct stat st {};
    p.hadSecond = ::lstat(p.second.c_str(), &st) == 0;
    if (p.hadSecond)
        p.backup = SideFile(p.second, "alt");
    const std::string journal = SideFile(p.first, "journal");
    const std::string commit = SideFile(p.first, "commit");

    // Leftovers of a save that left no journal are ours and in the way.
    for (const std::string& stale : {p.firstTemp, p.secondTemp, p.backup})
        RemoveIfThere(stale);

    // Before the commit a failure leaves both old files; removing what was made is enough.
    auto abandon = [&](const std::string& shown, int err) {
        RemoveIfThere(p.firstTemp);
        RemoveIfThere(p.secondTemp);
        RemoveIfThere(p.backup);
        RemoveIfThere(journal);
        SyncFolder(p.second);
        SyncFolder(p.first);
        Fail(shown, err);
    };
    auto step = [](ReplaceStep s, auto&& body) -> int {
        const int injected = Injected(s);
        return injected != 0 ? injected : body();
    };

    if (const int err = step(ReplaceStep::WriteJournal, [&] {
            const int e = WriteNewFile(journal, std::string(), JournalText(p));
            if (e == 0)
                SyncFolder(p.first);
            return e;
        }))
        abandon(first.fileName, err);
    if (const int err =
            step(ReplaceStep::WriteFirstTemp, [&] { return WriteNewFile(p.firstTemp, p.first, first.bytes); }))
        abandon(first.fileName, err);
    if (const int err =
            step(ReplaceStep::WriteSecondTemp, [&] { return WriteNewFile(p.secondTemp, p.second, second.bytes); }))
        abandon(second.fileName, err);
    if (p.hadSecond) {
        // A second name for the old second file, so that it can come back if the first file
        // cannot be replaced after it. Where links are not to be had, a copy.
        if (const int err = step(ReplaceStep::LinkBackup, [&] {
                if (::link(p.second.c_str(), p.backup.c_str()) == 0)
                    return 0;
                const int linkError = errno;
                std::string old;
                if (!ReadWholeFile(p.second, old))
                    return linkError;
                return WriteNewFile(p.backup, p.second, old);
            }))
            abandon(second.fileName, err);
    }
    SyncFolder(p.second);
    if (const int err = step(ReplaceStep::Commit, [&] {
            if (::rename(journal.c_str(), commit.c_str()) != 0)
                return errno;
            SyncFolder(p.first);
            return 0;
        }))
        abandon(first.fileName, err);

    bool secondReplaced = false;
    std::string failedName;
    int failure = step(ReplaceStep::RenameSecond,
                       [&] { return ::rename(p.secondTemp.c_str(), p.second.c_str()) == 0 ? 0 : errno; });
    if (failure != 0) {
        failedName = second.fileName;
    } else {
        secondReplaced = true;
        failure = step(ReplaceStep::RenameFirst,
                       [&] { return ::rename(p.firstTemp.c_str(), p.first.c_str()) == 0 ? 0 : errno; });
        if (failure != 0)
            failedName = first.fileName;
    }
    if (failure == 0) {
        SyncFolder(p.second);
        SyncFolder(p.first);
        // Done; what cannot be removed now goes with the next save or load.
        step(ReplaceStep::RemoveJournal, [&] {
            RemoveIfThere(p.backup);
            SyncFolder(p.second);
            const int e = ::unlink(commit.c_str()) == 0 ? 0 : errno;
            SyncFolder(p.first);
            return e;
        });
        return;
    }

    // Rolling back after the commit: the journal goes back to "undo" first, so that a crash
    // from here on is undone too.
    const std::string lost = "; die bisherige Datendatei liegt unter " + p.backup;
    if (const int err = step(ReplaceStep::ReopenJournal, [&] {
            if (::rename(commit.c_str(), journal.c_str()) != 0)
                return errno;
            SyncFolder(p.first);
            return 0;
        })) {
        (void)err;
        // The next load finishes the save instead.
        throw WriteError(NotWritten(failedName, failure) + (secondReplaced && p.hadSecond ? lost : std::string()),
                         !secondReplaced);
    }
    if (secondReplaced) {
        if (step(ReplaceStep::RestoreSecond, [&] {
                const int e = p.hadSecond ? ::rename(p.backup.c_str(), p.second.c_str()) : ::unlink(p.second.c_str());
                return e == 0 ? 0 : errno;
            }))
            throw WriteError(NotWritten(failedName, failure) + (p.hadSecond ? lost : std::string()), false);
        SyncFolder(p.second);
    }
    step(ReplaceStep::RemoveTemporaries, [&] {
        RemoveIfThere(p.firstTemp);
        RemoveIfThere(p.secondTemp);
        if (!secondReplaced)
            RemoveIfThere(p.backup);
        SyncFolder(p.second);
        const int e = ::unlink(journal.c_str()) == 0 ? 0 : errno;
        SyncFolder(p.first);
        return e;
    });
    Fail(failedName, failure);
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
