/*
 * Reuses a runtime folder already set, else tries the fixed per-user name, else a random one from
 * mkdtemp.
 */
#include "platform/RuntimeDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

bool PrivateFolder(const std::string& dir)
{
    struct stat st {};
    // lstat doesn't follow links, so a symbolic link fails S_ISDIR; mode 01700 fails too, as the
    // mask keeps the sticky bit.
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & 07777) == 0700;
}

std::string Use(const std::string& dir)
{
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    return dir;
}

}   // namespace

std::string EnsurePrivateRuntimeDir(const std::string& base)
{
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set && *set)
        return set;
    const std::string dir = base + "/runtime-" + std::to_string(::getuid());
    // The umask may take bits from the new folder, never add any: chmod sets them exactly.
    if (!PrivateFolder(dir) && ::mkdir(dir.c_str(), 0700) == 0)
        ::chmod(dir.c_str(), 0700);
    // The folder's actual state decides, whatever mkdir and chmod returned.
    if (PrivateFolder(dir))
        return Use(dir);
    // mkdtemp replaces the X's in place, so it needs a terminated, writable buffer.
    std::vector<char> name(dir.begin(), dir.end());
    for (char c : std::string("-XXXXXX"))
        name.push_back(c);
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        return {};
    const std::string fresh(name.data());
    ::chmod(fresh.c_str(), 0700);
    return PrivateFolder(fresh) ? Use(fresh) : std::string();
}
