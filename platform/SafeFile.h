#pragma once
// Writes a whole file through a temporary file in the same folder and a rename, so
// that a failed write never destroys the previous file.
#include <functional>
#include <string>
#include <string_view>

#include "platform/Exception.h"

// The German reason for an errno value, as the file messages of the suite give it.
std::string ErrnoText(int err);

// A file that could not be written; OldKept() says whether the previous files are unchanged.
class WriteError : public Exception {
public:
    WriteError(const std::string& message, bool oldKept) : Exception(message), oldKept_(oldKept) {}
    bool OldKept() const { return oldKept_; }

private:
    bool oldKept_;
};

// Throws WriteError("Die Datei <name> konnte nicht geschrieben werden: <reason>") on failure;
// the old file, if any, is then unchanged and the temporary file removed. A symbolic link
// stays a link: its target is replaced. Only a regular file is replaced: a device, pipe or
// socket (also behind a link) is refused with NotRegularFileText and left as it is. The
// temporaries that killed writers left beside the target go with the next write.
void WriteFileAtomically(const std::string& fileName, std::string_view bytes);
// Reads the whole file; false when it cannot be opened or read, or is no regular file
// (a pipe or a device would block or never end).
bool ReadWholeFile(const std::string& fileName, std::string& bytes);
bool FileExists(const std::string& fileName);
// Whether fileName (after symbolic links) is a regular file, not a folder, pipe or device.
bool IsRegularFile(const std::string& fileName);
// "Die Datei <name> ist keine reguläre Datei"
std::string NotRegularFileText(const std::string& fileName);
// The file-name part of a path (after the last '/' or '\').
std::string ExtractFileName(const std::string& path);
std::string ExtractFilePath(const std::string& path);   // with the trailing separator

// The file a path names once symbolic links are followed (the path itself when it is none;
// in a loop, where the following stopped).
std::string ResolveLinks(const std::string& fileName);

struct FileContent {
    std::string fileName;
    std::string_view bytes;
};

// Replaces both files with their new contents, or neither. `first` (a settings file) is
// renamed last and keeps a small journal beside it while the pair is in flight, so that a
// save cut short by a crash is finished or undone by RecoverReplace. The folder of `first`
// is locked (flock) for the whole save: a second save of the pair waits briefly for the
// first, then fails. Throws WriteError, naming the file that failed and why.
void ReplaceFilesTogether(const FileContent& first, const FileContent& second);
// Finishes (when both new files were complete) or undoes an interrupted
// ReplaceFilesTogether whose first file is firstFile, and removes its temporary files.
// It acts only on a journal this user wrote (its own regular file, not writable by others)
// that names files of the pair in firstFile's folder, and on temporaries this user made.
// False when such a save is still pending: its files could not be renamed yet, another
// program is saving the pair, or the journal is not ours; then *warning (when given) says
// why in German and every file is left as it is.
bool RecoverReplace(const std::string& firstFile, std::string* warning = nullptr);

// The steps of ReplaceFilesTogether, in order; the last three only run when a rename fails.
enum class ReplaceStep {
    WriteJournal,
    WriteFirstTemp,
    WriteSecondTemp,
    LinkBackup,
    Commit,
    RenameSecond,
    RenameFirst,
    RemoveJournal,
    ReopenJournal,
    RestoreSecond,
    RemoveTemporaries,
};
// Test seam: called before each step; a non-zero errno makes that step fail with it.
// An empty function (the default) lets every step run.
void SetReplaceFaultHook(std::function<int(ReplaceStep)> hook);
