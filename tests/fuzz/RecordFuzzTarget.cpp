// A libFuzzer target for one family of record readers (WELDCELL_FUZZ_FAMILY):
// any input must neither crash, hang, leak nor eat memory, and what loads
// must write back a record that loads to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/RecordReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string violation = RecordReaders::checkRoundTrip(WELDCELL_FUZZ_FAMILY, text);
    if (!violation.empty()) {
        std::fprintf(stderr, "round trip of a %s record: %s\n", WELDCELL_FUZZ_FAMILY, violation.c_str());
        std::abort();
    }
    return 0;
}
