#include "SeedRecords.h"

#include <gtest/gtest.h>

#include "RecordReaders.h"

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

// Found by fuzzing: the axes of this arc move by an ulp at every read and
// never reach a text that reads back to itself; the text written is the one
// of the cycle they go round, so a second save writes it again.
TEST(SeedRecords, CurveTextsThatDriftSettleAfterOneSave)
{
    const std::string record = R"({"data": "8 0.2 2\n2 1 2 3 1 0.6 0.8 0 0.8000000000004 -0.59 -1 0 0 25\n"})";
    ASSERT_TRUE(RecordReaders::load("curve", record).has_value());
    EXPECT_EQ(RecordReaders::checkRoundTrip("curve", record), "");
}
