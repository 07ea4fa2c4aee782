// Prints the files of a magazine that its document can reach (check/MagazineFiles.h), one path a line
// relative to the magazine folder. The browser build copies what this lists.
//
//   magazine-files MAGAZINE
#include <unistd.h>

#include <cstdio>
#include <string>

#include "check/MagazineFiles.h"

int main(int argc, char** argv) {
    if (argc != 2 || ::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: magazine-files MAGAZINE (the folder that holds data/)\n");
        return 2;
    }
    const std::vector<std::string> files = quintora::magazineFiles();
    if (files.empty()) {
        std::fprintf(stderr, "magazine-files: %s has no readable document\n", argv[1]);
        return 1;
    }
    for (const std::string& file : files) std::printf("%s\n", file.c_str());
    return 0;
}
