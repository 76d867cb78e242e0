/*
 * Makes, parses and prints 16-byte identifiers. Parsing and printing use the same byte order, so
 * what to_string writes, fromStr reads back as an equal value. Failed parsing shows only as the
 * null identifier, which isNull cannot tell from a null one written out in full.
 */
#include "bravix/TUuid.h"

#include <random>

namespace {

constexpr std::size_t kTextLength = 36;

bool isDashPosition(std::size_t i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Outside 0..15, so fromStr can detect a bad digit by its sign.
    return -1;
}

} // namespace

TUuid TUuid::createUuid()
{
    // Seeded once from the system's entropy: drawing every identifier from
    // the system (a system call per word) made it the main cost of loading a
    // project, where every path and curve gets a new identifier.
    static thread_local std::mt19937_64 source = [] {
        std::random_device entropy;
        std::seed_seq seed {entropy(), entropy(), entropy(), entropy(), entropy(), entropy(), entropy(), entropy()};
        return std::mt19937_64(seed);
    }();
    Bytes bytes;
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        // Each thread advances its own generator, so no lock is needed.
        const std::uint64_t word = source();
        for (std::size_t k = 0; k < 8; ++k)
            bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // Only the high four bits change: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    // Only the top two bits change, to 10: 0xFF becomes 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // variant 1
    return TUuid(bytes);
}

TUuid TUuid::fromStr(const std::string& text)
{
    if (text.size() != kTextLength)
        return TUuid();
    Bytes bytes;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < kTextLength;) {
        if (isDashPosition(i)) {
            if (text[i] != '-')
                return TUuid();
            ++i;
            continue;
        }
        const int high = hexValue(text[i]);
        // The length check and the even digit runs between dashes (8, 4, 4, 4, 12) keep i + 1
        // inside the text.
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return TUuid();
        bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    return TUuid(bytes);
}

std::string TUuid::to_string() const
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(kTextLength);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Counts bytes, not characters: 4 bytes are 8 digits, so the first dash lands at text
        // position 8, as isDashPosition expects.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(digits[bytes_[i] >> 4]);
        text.push_back(digits[bytes_[i] & 0x0F]);
    }
    return text;
}

bool TUuid::isNull() const
{
    for (std::uint8_t b : bytes_) {
        if (b != 0)
            return false;
    }
    return true;
}
