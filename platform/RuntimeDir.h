#pragma once
// The per-user runtime folder that a desktop session announces in XDG_RUNTIME_DIR.
// Programs started without a session (under a virtual display, from a service) lack it,
// and Qt then warns on every start.
#include <string>

// When XDG_RUNTIME_DIR is unset or empty: makes sure that base + "/runtime-<uid>" is a
// folder of this user that only this user may enter (mode 0700, no symbolic link) and
// sets XDG_RUNTIME_DIR to it. A folder of that name that someone else owns or others may
// enter is left alone and a fresh private one beside it is used. Returns the folder in
// use, or "" when none could be made (then Qt's own choice and warning stand).
std::string EnsurePrivateRuntimeDir(const std::string& base = "/tmp");
