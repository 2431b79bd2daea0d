// The INI reader: any bytes read in linear time; what it reads, written and read again,
// is the same document.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteInput("in.kxs", std::string_view(reinterpret_cast<const char*>(data), size));
    const IniFile ini(path);
    for (const std::string& section : ini.Sections()) {
        if (!ini.SectionExists(section))
            std::abort();
        for (const std::string& key : ini.Keys(section)) {
            if (!ini.ValueExists(section, key))
                std::abort();
            (void)ini.ReadString(section, key, "");
            (void)ini.ReadInteger(section, key, 0);
        }
    }
    const std::string text = ini.Text();
    const IniFile again(fuzz::WriteInput("again.kxs", text));
    if (again.Text() != text)
        std::abort();
    return 0;
}
