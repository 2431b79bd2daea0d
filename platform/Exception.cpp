#include "platform/Exception.h"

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
