#pragma once

#include <array>
#include <cstdint>
#include <string>

// 16-byte identifier of model objects and display shapes, held by value.
// The default value is the null identifier (all bytes zero). Text form:
// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in lower-case hexadecimal.
class TUuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    TUuid() = default;
    explicit TUuid(const Bytes& bytes) : bytes_(bytes) { }

    // A new random identifier (version 4, variant 1).
    static TUuid createUuid();
    // The identifier written as text; the null identifier for any text that
    // is not exactly one identifier (empty, wrong length, stray characters).
    // Upper- and lower-case hexadecimal digits are both accepted.
    static TUuid fromStr(const std::string& text);

    std::string to_string() const;
    bool isNull() const;
    const Bytes& bytes() const { return bytes_; }

    friend bool operator==(const TUuid& a, const TUuid& b) { return a.bytes_ == b.bytes_; }
    friend bool operator!=(const TUuid& a, const TUuid& b) { return a.bytes_ != b.bytes_; }
    // Byte by byte as unsigned values, first byte first.
    friend bool operator<(const TUuid& a, const TUuid& b) { return a.bytes_ < b.bytes_; }

private:
    Bytes bytes_ {};
};
