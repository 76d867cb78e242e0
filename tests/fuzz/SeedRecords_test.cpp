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
