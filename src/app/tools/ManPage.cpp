// Writes the manual page: copies TEMPLATE to OUT and puts the option list,
// from the command line's own table, in place of the marker line, so the
// page lists exactly the options the game takes.
//   splashderby_manpage TEMPLATE OUT
#include <cstdio>
#include <fstream>
#include <string>

#include "app/Options.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: splashderby_manpage TEMPLATE OUT\n");
        return 2;
    }
    const std::string marker = ".\\\" OPTIONS";
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "splashderby_manpage: cannot read %s\n", argv[1]);
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "splashderby_manpage: cannot write %s\n", argv[2]);
        return 1;
    }
    bool placed = false;
    for (std::string line; std::getline(in, line);) {
        if (line == marker) {
            app::PrintManOptions(out);
            placed = true;
        } else {
            std::fprintf(out, "%s\n", line.c_str());
        }
    }
    const bool written = std::fclose(out) == 0;
    if (!placed) std::fprintf(stderr, "splashderby_manpage: %s has no line %s\n", argv[1], marker.c_str());
    if (!written) std::fprintf(stderr, "splashderby_manpage: cannot write %s\n", argv[2]);
    if (!placed || !written) {
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
