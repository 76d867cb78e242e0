/*
 * Exercises the identifier type from three sides: what a default and a generated one hold, how the
 * 16 bytes turn into text and back, and how two identifiers compare. Fixed values pin down exact
 * results, while fresh ones from createUuid probe the same rules over many values.
 */
#include "bravix/TUuid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Bytes 1 to 14 stay zero, so a comparison of two results is decided by the first byte or, when
// those agree, by the last.
TUuid withBytes(std::uint8_t first, std::uint8_t last = 0)
{
    TUuid::Bytes bytes {};
    bytes[0] = first;
    bytes[15] = last;
    return TUuid(bytes);
}

} // namespace

TEST(TUuid, DefaultIsNullAndCreatedIdentifiersAreDistinctVersion4)
{
    EXPECT_TRUE(TUuid().isNull());
    EXPECT_EQ(TUuid().to_string(), "00000000-0000-0000-0000-000000000000");

    std::set<TUuid> seen;
    for (int i = 0; i < 1000; ++i) {
        const TUuid id = TUuid::createUuid();
        ASSERT_FALSE(id.isNull());
        // The high half of byte 6 holds the version, and the top two bits of byte 8 hold the
        // variant, so byte 8 must lie in 0x80 to 0xBF.
        EXPECT_EQ(id.bytes()[6] >> 4, 4);
        EXPECT_EQ(id.bytes()[8] & 0xC0, 0x80);
        seen.insert(id);
    }
    // The set drops equal identifiers, so a single repeat would leave 999.
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(TUuid, TextRoundTripIsExact)
{
    for (int i = 0; i < 100; ++i) {
        const TUuid id = TUuid::createUuid();
        const std::string text = id.to_string();
        ASSERT_EQ(text.size(), 36u);
        EXPECT_EQ(TUuid::fromStr(text), id) << text;
    }
    TUuid::Bytes bytes;
    // Byte i has i as its high hex digit and 15 - i as its low one: i = 1 gives 0x10 + 0x0F - 1 =
    // 0x1E. The sixteen bytes differ, so a swap of bytes or of digits would show in the text.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(0x10 * i + 0x0F - i);
    const TUuid fixed(bytes);
    EXPECT_EQ(fixed.to_string(), "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    // Reading accepts upper case, although to_string writes lower case.
    EXPECT_EQ(TUuid::fromStr("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"), fixed);
}

TEST(TUuid, MalformedTextGivesNull)
{
    const std::string good = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    // Without this check, a reader that returned null for everything would pass the loop below.
    ASSERT_FALSE(TUuid::fromStr(good).isNull());
    // Apart from the empty, short and long texts, the entries keep the length of 36, so a length
    // check alone can't refuse them.
    const std::vector<std::string> malformed = {
        "",
        good.substr(0, 35), // one digit short
        good + "0", // one too many
        " " + good.substr(1), // leading blank
        "{" + good.substr(1, 34) + "}", // braces instead of digits
        "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1fg", // not a hex digit
        "0f1e2d3c-4b5a-6978-8796_a5b4c3d2e1f0", // wrong separator
        "0f1e2d3c4b5a-6978-8796-a5b4c3d2e1f00", // dash moved
        "0x1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0",
        std::string("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f") + '\0',
    };
    for (const std::string& text : malformed)
        EXPECT_TRUE(TUuid::fromStr(text).isNull()) << '"' << text << '"';
}

TEST(TUuid, OrdersByUnsignedBytesFirstByteFirst)
{
    // With signed bytes 0x80 would be -128 and sort before 0x7F.
    EXPECT_LT(withBytes(0x7F), withBytes(0x80));
    EXPECT_FALSE(withBytes(0x80) < withBytes(0x7F));
    EXPECT_LT(withBytes(0x01, 0xFF), withBytes(0x02, 0x00)); // first byte decides
    EXPECT_LT(withBytes(0x05, 0x00), withBytes(0x05, 0x01)); // then the later ones
    EXPECT_FALSE(withBytes(0x05, 0x01) < withBytes(0x05, 0x01));
    EXPECT_EQ(withBytes(0x05, 0x01), withBytes(0x05, 0x01));
    EXPECT_NE(withBytes(0x05, 0x01), withBytes(0x05, 0x02));

    // The order of the identifiers is the order of their texts.
    std::vector<TUuid> ids;
    for (int i = 0; i < 50; ++i)
        ids.push_back(TUuid::createUuid());
    std::sort(ids.begin(), ids.end());
    // Lower-case hex digits sort in the order of their values and the dashes sit at fixed places,
    // so text order follows byte order.
    for (std::size_t i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids[i - 1].to_string(), ids[i].to_string());
}
