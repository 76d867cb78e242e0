#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The record readers a project file reaches, grouped by family, each as
// "read this text, write back what loaded" for the fuzz targets and the
// round-trip property.
namespace RecordReaders {

// Every family, by name: "curve", "shape_text", "view_shape", "path",
// "series", "seam_end", "state", "weld", "group", "project", "weld_params"
// (default weld parameters applied to new seams and written back).
const std::vector<std::string>& families();

// Reads text (a JSON record; for "shape_text" the shape text itself, for
// "project" a project document) with
// the family's readers into fresh objects. Nothing when no reader takes
// it; otherwise the text the loaded objects write back.
std::optional<std::string> load(const std::string& family, std::string_view text);

// The round trip of what loads: the written text must load again and write
// itself once more (a saved record loads back to the same value). Returns
// a description of the first violation, "" when text holds.
std::string checkRoundTrip(const std::string& family, std::string_view text);

} // namespace RecordReaders
