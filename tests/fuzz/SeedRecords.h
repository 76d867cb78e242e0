#pragma once

#include <string>
#include <vector>

// Records the system writes, by reader family (see RecordReaders): the seed
// corpus of the fuzz targets and the cases of the round-trip property. They
// are made by the system's own writers from kernel primitives, so nothing is
// read from outside the repository.
namespace SeedRecords {

std::vector<std::string> of(const std::string& family);

} // namespace SeedRecords
