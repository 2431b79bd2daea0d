#pragma once
// Helpers for tests that write files into a temporary folder and make writing fail.
#include <sys/resource.h>

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Limits the size of any file this process writes, so that a write fails even for root.
// The old limit and the old SIGXFSZ handler come back when the object goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit could be read and set.
    bool Applied() const { return applied_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool saved_ = false;
    bool applied_ = false;
};

// A folder on a really full file system: a small tmpfs mounted for the test where the
// machine allows it (root with the right to mount). Where it does not, Mounted() is false,
// Why() says why, and tests fall back to a FileSizeLimit.
class FullFolder {
public:
    FullFolder();
    ~FullFolder();
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    // Runs write with the disk full: every free byte taken (or the file-size limit set).
    void WhileFull(const std::function<void()>& write) const;
    // The reason the suite then gives: "Kein Speicherplatz auf dem Datenträger", or the
    // limit's "Die Datei ist zu groß".
    std::string Reason() const;
    // The files in the folder, without the one that fills it.
    QStringList Files() const;

private:
    QTemporaryDir dir_;
    std::string folder_;
    bool mounted_ = false;
    std::string why_;
};

// The bytes of a file; an unreadable file fails the test.
std::string ReadFileBytes(const std::string& file);

// A fixture owning a fresh temporary folder.
class TempFolderTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    // Every entry of the folder or of a folder inside it, hidden ones included.
    QStringList Entries(const QString& sub = {}) const
    {
        return QDir(dir_.filePath(sub)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    static std::string Read(const std::string& file) { return ReadFileBytes(file); }

    QTemporaryDir dir_;
};
