#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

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

// A vector on UnsetBigAllocator grows, shrinks and copies as any vector,
// frees each buffer as it was taken (ASan checks the pairing), and its big
// buffers start at a huge page.
TEST(UnsetBigAllocator, BehavesAsAVectorWithBigBuffersOnHugePages) {
    std::vector<std::uint64_t, UnsetBigAllocator<std::uint64_t>> values;
    for (std::uint64_t i = 0; i < 1000; ++i) values.push_back(i);  // small buffers, grown by copying
    values.resize(kHugePageBytes);                                  // 16 MiB: a big one
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % kHugePageBytes, 0u);
    for (std::uint64_t i = 1000; i < values.size(); ++i) values[i] = i;
    const auto copy = values;
    values.resize(10);
    values.shrink_to_fit();
    for (std::uint64_t i = 0; i < copy.size(); i += 4099) ASSERT_EQ(copy[i], i);
    EXPECT_EQ(values.back(), 9u);
    values.emplace_back(7u);
    EXPECT_EQ(values.back(), 7u);
}

}  // namespace
}  // namespace kelvarix
