#include "fuzz/RecordReaders.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <functional>
#include <string>
#include <vector>

#include "bravix/DataHandle.h"
#include "fuzz/SeedRecords.h"
#include "workpieces/model/TWorkpiecesManager.h"

// Text that does not parse, whatever reader it reaches (a project file, a
// record of any family): false with a message, nothing loaded, no parser
// exception, no crash.
TEST(RecordReaders, TextThatDoesNotParseIsRefusedByEveryReader)
{
    const std::string project = SeedRecords::of("project").front();
    // Where the first weld record of the first group begins.
    const std::size_t welds = project.find("\"weldListData\":[{") + 16;
    ASSERT_GT(welds, 16u);
    struct Text {
        const char* what;
        std::string text;
    };
    const Text texts[] = {
        {"nested deeper than the reader allows",
            "{\"group_arr\":" + std::string(1200, '[') + std::string(1200, ']') + "}"},
        {"nested too deep inside a weld record",
            project.substr(0, welds) + std::string(1200, '[') + std::string(1200, ']') + "," + project.substr(welds)},
        {"a string of 16 MB that does not end", "{\"bench_uuid\":\"" + std::string(16 << 20, 'x')},
        {"a project cut short", project.substr(0, project.size() / 2)},
    };
    // The readers a host's text reaches, each giving whether it took the
    // text and what it said; the fuzzed families of records say nothing.
    struct Reader {
        const char* what;
        std::function<bool(const std::string&, std::string&)> read;
        bool says = true;
    };
    std::vector<Reader> readers
        = {{"project document",
               [](const std::string& text, std::string& message) {
                   TWorkpiecesManager manager;
                   ::testing::internal::CaptureStdout();
                   const bool loaded = manager.LoadFromText(text);
                   message = ::testing::internal::GetCapturedStdout();
                   return loaded || manager.getWorkpiecesCount() != 0 || !manager.getAllWeldGroup().empty();
               }},
            {"JSON text", [](const std::string& text, std::string& message) {
                 Json::Value value;
                 return DataHandle::StringToJson(text, value, message);
             }}};
    for (const std::string& family : RecordReaders::families()) {
        readers.push_back({family.c_str(),
            [family](const std::string& text, std::string&) { return RecordReaders::load(family, text).has_value(); },
            false});
    }
    for (const Text& t : texts) {
        SCOPED_TRACE(t.what);
        for (const Reader& reader : readers) {
            SCOPED_TRACE(reader.what);
            std::string message;
            bool taken = true;
            EXPECT_NO_THROW(taken = reader.read(t.text, message));
            EXPECT_FALSE(taken);
            EXPECT_TRUE(!reader.says || !message.empty());
        }
    }
}
