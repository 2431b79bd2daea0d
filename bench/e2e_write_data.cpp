// Writes the data file of the end-to-end rows: row 0 the x values 0 ... N-1, row 1
// y = sin(x / 100), cells as FloatToStr writes them with German settings, ';' between
// cells, CR LF after each row (what the chart's own save writes).
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <string>

#include "platform/NumberText.h"
#include "platform/RegionalSettings.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s N FILE\n", argv[0]);
        return 2;
    }
    const long n = std::strtol(argv[1], nullptr, 10);
    if (n <= 0) {
        std::fprintf(stderr, "N must be positive\n");
        return 2;
    }
    RegionalSettings::SetCurrent(RegionalSettings::German());
    std::FILE* f = std::fopen(argv[2], "wb");
    if (!f) {
        std::perror(argv[2]);
        return 1;
    }
    for (int row = 0; row < 2; ++row) {
        std::string line;
        for (long i = 0; i < n; ++i) {
            if (i > 0)
                line += ';';
            line += FloatToStr(row == 0 ? static_cast<double>(i) : std::sin(i / 100.0));
        }
        line += "\r\n";
        if (std::fwrite(line.data(), 1, line.size(), f) != line.size()) {
            std::perror(argv[2]);
            std::fclose(f);
            return 1;
        }
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
