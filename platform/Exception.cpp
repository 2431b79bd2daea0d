#include "platform/Exception.h"

#include <new>

const char* const kOutOfMemoryText = "Nicht genügend Arbeitsspeicher für diesen Vorgang";

std::string ExceptionText(const std::exception& e)
{
    // A container asked for more than it can hold is out of memory just the same.
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e))
        return kOutOfMemoryText;
    return e.what();
}

std::string FailureMessage(const std::string& className, const std::string& operation)
{
    return "Fehler in " + className + "." + operation;
}

std::string FormatMessage(const std::string& format, const std::string& arg)
{
    // The inserted text is not searched again: an argument holding "%s" stays as it is.
    std::string out;
    out.reserve(format.size() + arg.size());
    std::string::size_type pos = 0;
    for (;;) {
        const auto hit = format.find("%s", pos);
        if (hit == std::string::npos) {
            out.append(format, pos, std::string::npos);
            return out;
        }
        out.append(format, pos, hit - pos);
        out += arg;
        pos = hit + 2;
    }
}

const char* OutOfMemoryText() { return kOutOfMemoryText; }
