#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace bravix {

// Writes a text file through a temporary beside it and renames it into
// place once everything is written, so that a failed write never leaves a
// half-written file at path. The stream uses the classic locale. False when
// the file cannot be written.
bool writeTextFile(const std::string& path, const std::function<void(std::ostream&)>& write);

} // namespace bravix
