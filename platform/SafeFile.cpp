#include "platform/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>

#include "platform/Exception.h"

namespace {

std::string Reason(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return "Zugriff verweigert";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "Kein Speicherplatz auf dem Datenträger";
    case ENOENT:
    case ENOTDIR:
        return "Der Ordner wurde nicht gefunden";
    case EISDIR:
        return "Ein Ordner dieses Namens ist vorhanden";
    case EFBIG:
        return "Die Datei ist zu groß";
    default:
        return std::strerror(err);
    }
}

[[noreturn]] void Fail(const std::string& fileName, int err)
{
    throw Exception("Die Datei " + fileName + " konnte nicht geschrieben werden: " + Reason(err));
}

// A name in the target's folder that no other writer uses; O_EXCL settles any race.
std::string TempName(const std::string& fileName, unsigned attempt)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    // A long base name is shortened so that the temporary name stays within the name limit.
    return ExtractFilePath(fileName) + "." + ExtractFileName(fileName).substr(0, 120) + "." + std::to_string(::getpid()) + "." +
           std::to_string(counter++) + "." + std::to_string((ticks ^ (attempt * 2654435761u)) & 0xFFFFFF) + ".tmp";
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

} // namespace

void WriteFileAtomically(const std::string& fileName, std::string_view bytes)
{
    if (fileName.empty() || ExtractFileName(fileName).empty())
        Fail(fileName, EISDIR);

    struct stat old {};
    const bool hadOld = ::stat(fileName.c_str(), &old) == 0;

    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempName(fileName, attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            Fail(fileName, errno);
    }
    if (fd < 0)
        Fail(fileName, EEXIST);

    auto abandon = [&](int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        Fail(fileName, err);
    };

    if (hadOld && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        abandon(errno);
    if (!WriteAll(fd, bytes))
        abandon(errno);
    if (::fsync(fd) != 0)
        abandon(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        abandon(errno);
    if (::rename(temp.c_str(), fileName.c_str()) != 0)
        abandon(errno);

    // Make the rename itself durable; a failure here no longer endangers either file.
    const std::string folder = ExtractFilePath(fileName);
    const std::string dir = folder.empty() ? std::string(".") : folder;
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

bool ReadWholeFile(const std::string& fileName, std::string& bytes)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string out;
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
