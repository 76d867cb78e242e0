/*
 * Fills the seam set from six coordinate lists or from a text file. Both routes first check their
 * records in a local vector and store them only when all have passed, so a refusal leaves the set
 * empty, not half filled. Storing also prints the rows and computes the lengths. The file route
 * then rotates the points into the planner's frame, so its printed rows show the coordinates as
 * read.
 */
#include "taskplan/SeamInput.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

#include "taskplan/Rotation.h"

namespace ordavan {

namespace {

struct SeamRecord {
    int id = 0;
    Point3d start;
    Point3d end;
};

void printRow(std::ostream& out, const SeamRecord& record)
{
    out << record.id;
    for (double c : {record.start.x, record.start.y, record.start.z, record.end.x, record.end.y, record.end.z})
        out << '\t' << c;
    out << '\n';
}

// Replaces the set with the records, printing each row as it is stored.
void storeSeams(SeamSet& seams, const std::vector<SeamRecord>& records, std::ostream& out)
{
    // The set must start empty, because everything below, the lengths included, is appended.
    seams = SeamSet {};
    for (const SeamRecord& record : records) {
        seams.ids.push_back(record.id);
        seams.startPoints.push_back(record.start);
        seams.endPoints.push_back(record.end);
        printRow(out, record);
    }
    seams.count = static_cast<int>(seams.ids.size());
    seams.extraTimes.assign(seams.ids.size(), kSeamExtraTime);
    ComputeSeamLengths(seams);
}

// The fourth coordinate 1 brings in the translation column of t, which is zero for matrices from
// MatrixToTransform.
Point3d transformPoint(const Matrix4& t, const Point3d& p)
{
    const double h[4] = {p.x, p.y, p.z, 1.0};
    double r[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            r[i] += t[i][j] * h[j];
    return {r[0], r[1], r[2]};
}

// Carriage return counts as a space, so lines ending in CR LF parse like the others.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The fields are views into the characters of line and are valid only while that text lives
// unchanged. Runs of spaces yield no empty field, and a line of spaces yields an empty list.
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i]))
            ++i;
        std::size_t j = i;
        while (j < line.size() && !isSpace(line[j]))
            ++j;
        if (j > i)
            fields.push_back(line.substr(i, j - i));
        i = j;
    }
    return fields;
}

// The whole field must be the number.
template <typename T>
bool parseField(std::string_view field, T& value)
{
    // from_chars accepts no leading plus sign, so one is dropped here.
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    const char* last = field.data() + field.size();
    const auto [end, error] = std::from_chars(field.data(), last, value);
    // Comparing end with last refuses leftovers: for an int, \"2.5\" stops at the point and fails.
    // A number too large for T comes back as an error.
    return error == std::errc() && end == last;
}

bool parseRecord(std::string_view line, SeamRecord& record)
{
    const std::vector<std::string_view> fields = splitFields(line);
    if (fields.size() != 7 || !parseField(fields[0], record.id))
        return false;
    float c[6];
    // from_chars also reads \"inf\" and \"nan\", so a successful parse does not yet mean a finite
    // number.
    for (std::size_t i = 0; i < 6; ++i)
        if (!parseField(fields[i + 1], c[i]) || !std::isfinite(c[i]))
            return false;
    record.start = {c[0], c[1], c[2]};
    record.end = {c[3], c[4], c[5]};
    return true;
}

} // namespace

std::string SeamFilePath()
{
    const char* path = std::getenv(kSeamFileVariable);
    return path != nullptr && *path != '\0' ? path : kDefaultSeamFile;
}

// Appends one length per seam, so lengths must be empty on entry; otherwise index id - 1 would no
// longer find the right one. The rounding to float matches floatDistance.
void ComputeSeamLengths(SeamSet& seams)
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(seams.count); ++i) {
        const Point3d& s = seams.startPoints[i];
        const Point3d& e = seams.endPoints[i];
        const double dx = s.x - e.x;
        const double dy = s.y - e.y;
        const double dz = s.z - e.z;
        const float squared = static_cast<float>(dx * dx + dy * dy + dz * dz);
        seams.lengths.push_back(static_cast<float>(std::sqrt(static_cast<double>(squared))));
    }
}

// The matrix turns by 90 degrees about x, taking (1, 2, 3) to (1, -3, 2), then by 180 degrees
// about z, giving (-1, 3, 2). Since pi is rounded, tiny residues can remain in the coordinates. A
// rotation keeps distances, so the lengths computed earlier still hold.
void RotateSeamPoints(SeamSet& seams)
{
    const double pi = std::acos(-1.0);
    const Matrix4 t = MatrixToTransform(EulerToMatrix(pi, 0.0, pi / 2.0, "ZYX"));
    for (Point3d& p : seams.startPoints)
        p = transformPoint(t, p);
    for (Point3d& p : seams.endPoints)
        p = transformPoint(t, p);
}

bool SetSeamsFromLists(SeamSet& seams, int n, const std::vector<float>& sx, const std::vector<float>& sy,
    const std::vector<float>& sz, const std::vector<float>& ex, const std::vector<float>& ey,
    const std::vector<float>& ez, std::ostream& out)
{
    out << "Setting Seams From Upper Level:" << '\n';
    const std::vector<float>* lists[6] = {&sx, &sy, &sz, &ex, &ey, &ez};
    for (const std::vector<float>* list : lists) {
        if (list->size() != sx.size()) {
            out << "Cannot set seams: the six coordinate lists differ in length.\n";
            seams = SeamSet {};
            return false;
        }
    }
    // The sign is tested first because a negative n would become a huge size_t. An n below the
    // list size takes the first n entries, and n = 0 leaves an empty set and returns true.
    if (n < 0 || static_cast<std::size_t>(n) > sx.size()) {
        out << "Cannot set seams: " << n << " seams asked for, the coordinate lists hold " << sx.size() << ".\n";
        seams = SeamSet {};
        return false;
    }
    std::vector<SeamRecord> records(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < records.size(); ++i) {
        for (const std::vector<float>* list : lists) {
            if (!std::isfinite((*list)[i])) {
                out << "Cannot set seams: seam " << i + 1 << " has a coordinate that is not a finite number.\n";
                seams = SeamSet {};
                return false;
            }
        }
        records[i] = {static_cast<int>(i + 1), {sx[i], sy[i], sz[i]}, {ex[i], ey[i], ez[i]}};
    }
    storeSeams(seams, records, out);
    return true;
}

bool ReadSeamFile(const std::string& path, SeamSet& seams, std::ostream& out)
{
    out << "Settig Seams From File..." << '\n';
    // Cleared before the file is opened, so each early return below leaves no seams.
    seams = SeamSet {};
    std::ifstream file(path);
    if (!file) {
        out << "Cannot open file1. ";
        return false;
    }
    std::vector<SeamRecord> records;
    std::string line;
    for (std::size_t lineNumber = 1; std::getline(file, line); ++lineNumber) {
        // A blank line is refused even after the last record, but the newline that ends that
        // record does not count as one.
        if (splitFields(line).empty()) {
            out << "Seam file line " << lineNumber << " is blank.\n";
            return false;
        }
        SeamRecord record;
        if (!parseRecord(line, record)) {
            out << "Seam file line " << lineNumber << " is not a seam record \"id sx sy sz ex ey ez\".\n";
            return false;
        }
        // Ids must run 1, 2, 3, ... because the planners find a seam at index id - 1; a gap or a
        // repeated id would break that.
        const int expected = static_cast<int>(records.size()) + 1;
        if (record.id != expected) {
            out << "Seam file line " << lineNumber << " has id " << record.id << ", expected " << expected << ".\n";
            return false;
        }
        records.push_back(record);
    }
    if (records.empty()) {
        out << "Seam file holds no seams.\n";
        return false;
    }
    storeSeams(seams, records, out);
    RotateSeamPoints(seams);
    return true;
}

} // namespace ordavan
