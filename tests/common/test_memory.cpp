#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/memory.h"

namespace kelvarix {
namespace {

// Big buffers start at a huge page's start, so that the system can back all
// of them with huge pages; small ones come from the ordinary heap. Both are
// usable to their last byte and freed by their own deleter (the sanitizer
// build tells a mismatched free).
TEST(AllocateBig, BigBuffersStartAtAHugePage) {
    for (std::size_t bytes : {std::size_t{1}, std::size_t{4096}, 2 * kHugePageBytes - 1, 2 * kHugePageBytes,
                              6 * kHugePageBytes + 123}) {
        auto buffer = allocateBig<char>(bytes);
        ASSERT_NE(buffer.get(), nullptr);
        if (bytes >= 2 * kHugePageBytes) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.get()) % kHugePageBytes, 0u) << bytes;
        }
        std::memset(buffer.get(), 0x5a, bytes);
        EXPECT_EQ(buffer[bytes - 1], 0x5a);
    }
    struct Record {
        double a, b;
    };
    auto records = allocateBig<Record>(kHugePageBytes / 4);  // 8 MiB of records
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(records.get()) % kHugePageBytes, 0u);
    records[kHugePageBytes / 4 - 1] = {1.0, 2.0};
    EXPECT_EQ(records[kHugePageBytes / 4 - 1].b, 2.0);
}

}  // namespace
}  // namespace kelvarix
