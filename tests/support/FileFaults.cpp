#include "tests/support/FileFaults.h"

#include <csignal>

#include "platform/SafeFile.h"

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    saved_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
    if (!saved_)
        return;   // without the old limit there is nothing to restore
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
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
