#include "fuzz/SeedRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fuzz/RecordReaders.h"

// Every record the system writes loads, and what loads writes back a record
// that loads to the same value: a saved project loads back as it was saved.
TEST(SeedRecords, EveryWrittenRecordLoadsAndWritesBackTheSameValue)
{
    for (const std::string& family : RecordReaders::families()) {
        const std::vector<std::string> records = SeedRecords::of(family);
        EXPECT_FALSE(records.empty()) << family;
        for (const std::string& record : records) {
            EXPECT_TRUE(RecordReaders::load(family, record).has_value()) << family << ": " << record.substr(0, 300);
            EXPECT_EQ(RecordReaders::checkRoundTrip(family, record), "") << family;
        }
    }
}

// Found by fuzzing: the axes of these arcs move by an ulp at every read;
// the first goes round a cycle, the second wanders for more than 64 reads.
// A curve read writes back the text it was read from, so a second save
// writes what the first did.
TEST(SeedRecords, CurveTextsThatDriftSettleAfterOneSave)
{
    for (const char* record : {R"({"data": "8 0.2 2\n2 1 2 3 1 0.6 0.8 0 0.8000000000004 -0.59 -1 0 0 25\n"})",
             R"({"data": "8 0.2 2\n2 1 2 30 0.99999764206378372 0.0016949112577352233 0.0013576239174459166 )"
             R"(-0.0011102993480832885 0.9363278728450376 -0.35112516538813432 -0.001866307110436173 )"
             R"(0.35112283008843992 0.93632754690250042 25\n"})"}) {
        ASSERT_TRUE(RecordReaders::load("curve", record).has_value()) << record;
        EXPECT_EQ(RecordReaders::checkRoundTrip("curve", record), "") << record;
    }
}

// The first save is the settled one: a record the system wrote, loaded and
// written again, is the same text (the kernel's bookkeeping in shape texts
// and the sign of zeros in placements included), also for shapes read from
// a STEP file and boxes moved by placements that hold -0.
TEST(SeedRecords, AWrittenRecordLoadsAndWritesTheSameText)
{
    for (const char* family : {"view_shape", "weld", "group", "project"}) {
        for (const std::string& record : SeedRecords::of(family)) {
            const std::optional<std::string> again = RecordReaders::load(family, record);
            ASSERT_TRUE(again.has_value()) << family;
            EXPECT_EQ(*again, record) << family;
        }
    }
}
