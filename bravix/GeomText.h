#pragma once

#include <Geom_Curve.hxx>

#include <cstddef>
#include <string>
#include <string_view>

// Checks of the geometry kernel's forms of curves and surfaces (GeomTools
// text: the "data" and "oriCurve" members of seam-curve records and the
// geometry sections of BRep text; and the same records in the kernel's
// binary shape form) before the kernel's reader builds from them. The
// kernel's readers trust their input: a trimmed or offset curve without its
// basis makes them dereference null, a huge degree or pole count makes them
// allocate gigabytes, nested trims make the binary reader spin, and they
// take infinite coordinates. Files come from disk and other tools, so every
// record is checked first: its grammar, that every count fits in what the
// input can still hold, that every number is finite and of a size a cell can
// have, and the rules the kernel's constructors would otherwise enforce by
// throwing.
namespace GeomText {

// The largest coordinate, parameter, radius or weight a record may hold:
// 1e9 mm is far beyond any cell, and products of such numbers stay finite.
constexpr double kMaxMagnitude = 1e9;
// No pole, knot, node or shape list of a record is longer.
constexpr int kMaxCount = 1 << 24;
// Trimmed and offset curves and surfaces nest at most this deep.
constexpr int kMaxNesting = 8;

// The fields of a record, in the text form (whitespace-separated tokens) or
// the binary form (little-endian: a type or flag is 1 byte, a degree 2, a
// count or index 4, a number 8).
class Fields {
public:
    virtual ~Fields() = default;
    // A finite number within kMaxMagnitude.
    virtual bool real(double& value) = 0;
    // Integers in [low, high] of the four binary widths.
    virtual bool type(int& value, int low, int high) = 0;
    virtual bool flag(int& value) = 0;
    virtual bool degree(int& value, int low, int high) = 0;
    virtual bool count(int& value, int low, int high) = 0;
    // The most fields the rest of the input can still hold.
    virtual std::size_t capacity() const = 0;
};

class TextFields : public Fields {
public:
    explicit TextFields(std::string_view text) : rest(text) { }

    bool real(double& value) override;
    bool type(int& value, int low, int high) override { return count(value, low, high); }
    bool flag(int& value) override { return count(value, 0, 1); }
    bool degree(int& value, int low, int high) override { return count(value, low, high); }
    bool count(int& value, int low, int high) override;
    std::size_t capacity() const override { return (rest.size() + 1) / 2; }

    // The next token, which must be word.
    bool word(std::string_view expected) { return next() == expected; }
    std::string_view token() { return next(); }
    // True when only whitespace is left.
    bool atEnd() { return next().empty(); }
    // Moves past the next token that is word; false when there is none.
    bool skipTo(std::string_view expected);

private:
    std::string_view next();
    std::string_view rest;
};

class BinaryFields : public Fields {
public:
    explicit BinaryFields(std::string_view bytes) : rest(bytes) { }

    bool real(double& value) override;
    bool type(int& value, int low, int high) override { return integer(1, value, low, high); }
    bool flag(int& value) override { return integer(1, value, 0, 1); }
    bool degree(int& value, int low, int high) override { return integer(2, value, low, high); }
    bool count(int& value, int low, int high) override { return integer(4, value, low, high); }
    std::size_t capacity() const override { return rest.size(); }

    // The next byte without moving past it; -1 at the end.
    int peek() const { return rest.empty() ? -1 : static_cast<unsigned char>(rest.front()); }
    // A 4-byte float (triangulation normals), finite.
    bool shortReal();
    // Exactly these bytes next.
    bool literal(std::string_view bytes);
    // A text line "<keyword> <count>\n" between binary records.
    bool header(std::string_view keyword, int& n);
    std::size_t size() const { return rest.size(); }

private:
    bool integer(std::size_t width, int& value, int low, int high);
    std::string_view rest;
};

// Parameter range of a checked curve: what a trimmed curve over it may use.
struct CurveRange {
    double first = 0.0;
    double last = 0.0;
    bool periodic = false;
    bool bounded = false;
    // At least C1 (a basis an offset curve accepts).
    bool smooth = true;
};

// Each checks one record and moves past it; false at the first fault.
bool checkCurve(Fields& fields, CurveRange& range, int depth = 0);
bool checkCurve2d(Fields& fields, CurveRange& range, int depth = 0);
bool checkSurface(Fields& fields, int depth = 0);

// The curve of a one-curve text that passes the checks; null for "" and
// for any text that does not (never throws).
opencascade::handle<Geom_Curve> readCurve(const std::string& text);

} // namespace GeomText
