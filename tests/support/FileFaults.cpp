/*
 * Makes writes fail on demand, either under a lowered RLIMIT_FSIZE or on a 512 KiB tmpfs filled to
 * the last byte. The FullFolder constructor settles which one applies, WhileFull runs the caller's
 * write under it, and Reason returns the matching error text.
 */
#include "tests/support/FileFaults.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/SafeFile.h"

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    saved_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
    if (!saved_)
        return;   // without the old limit there is nothing to restore
    // Past the limit the kernel raises SIGXFSZ, which by default ends the process; ignored, it
    // lets write fail with EFBIG.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    // Only the soft limit drops; the hard one stays, so the destructor may raise it again without
    // privileges.
    limit.rlim_cur = bytes;
    applied_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (!saved_)
        return;
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

std::string ReadFileBytes(const std::string& file)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(file, bytes)) << file;
    return bytes;
}

FullFolder::FullFolder()
{
    folder_ = dir_.path().toStdString();
    if (!dir_.isValid()) {
        why_ = "no temporary folder";
        return;
    }
    if (::mount("kvx-voll", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k,mode=0777") != 0) {
        why_ = std::string("a small tmpfs cannot be mounted here (") + std::strerror(errno)
            + "): the file-size limit stands in for the full disk";
        return;
    }
    mounted_ = true;
}

FullFolder::~FullFolder()
{
    // Runs before dir_ is destroyed, so the folder is no longer a mount point when QTemporaryDir
    // removes it.
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

void FullFolder::WhileFull(const std::function<void()>& write) const
{
    if (!mounted_) {
        FileSizeLimit limit(64);
        write();
        return;
    }
    const std::string filler = Path(".fueller");
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    static const char block[4096] = {};
    // When 4096 bytes no longer fit, 2048, 1024 and so on down to 1 take what is left.
    for (size_t chunk = sizeof block; chunk > 0; chunk /= 2)
        while (::write(fd, block, chunk) > 0) {
        }
    ::close(fd);
    write();
    ::unlink(filler.c_str());
}

std::string FullFolder::Reason() const { return ErrnoText(mounted_ ? ENOSPC : EFBIG); }

QStringList FullFolder::Files() const
{
    QStringList files = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    files.removeAll(".fueller");
    return files;
}
