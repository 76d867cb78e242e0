// Writes the seed corpus of the fuzz targets: <dir>/<family>/<n>, one file
// per record the system writes.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "fuzz/RecordReaders.h"
#include "fuzz/SeedRecords.h"

// Exits with 2 on wrong usage, 1 at the first file that cannot be written, and 0 otherwise. Files
// of the same name are overwritten.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: seed_corpus <dir>\n";
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    for (const std::string& family : RecordReaders::families()) {
        const std::filesystem::path dir = root / family;
        std::filesystem::create_directories(dir);
        int n = 0;
        for (const std::string& record : SeedRecords::of(family)) {
            // Binary mode keeps the record's bytes unchanged. Numbering restarts at 0 in each
            // family.
            std::ofstream out(dir / std::to_string(n++), std::ios::binary);
            out << record;
            if (!out) {
                // n already moved on when the file was opened, so n - 1 names it.
                std::cerr << "cannot write " << (dir / std::to_string(n - 1)) << "\n";
                return 1;
            }
        }
    }
    return 0;
}
