// Recovery files that this program writes, checked and used by the reference client `par2`.
#include "core/recovery/recovery_builder.h"

#include "tests/core/recovery/reference_client.h"
#include "tests/core/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vorlith::testing {
namespace {

// One set and the harm done to it; part numbers count from 1. In each case the parts lost and
// damaged together equal the recovery count, so a repair has nothing to spare: the last case loses
// 1, 5 and 11, damages 7 and 8, and has 5 to rebuild them with.
struct SetCase {
    std::vector<std::int64_t> sizes;
    std::uint32_t recovery;
    std::vector<int> lost;    // parts deleted
    std::vector<int> damaged; // parts with bytes changed
    std::size_t memory_limit; // small ones make the sums a band at a time
};

class Par2Interop : public ::testing::TestWithParam<SetCase> {};

TEST_P(Par2Interop, ReferenceClientVerifiesAndRepairsOurFiles) {
    const SetCase& c = GetParam();
    TempDir dir;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> contents;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
        const std::string name = "data." + std::to_string(i + 1);
        contents.push_back(pattern_bytes(c.sizes[i], unsigned(i + 1)));
        write_file(dir / name, contents.back());
        files.emplace_back(name, dir / name);
    }
    const auto written = create_recovery_files(files, dir / "data.par2", c.recovery, c.memory_limit);
    ASSERT_EQ(written.front(), dir / "data.par2");
    std::string log;
    // The untouched set has to verify first, so that a later failure of the repair cannot come
    // from files that were written wrong.
    ASSERT_EQ(run_par2(dir.path().string(), "verify data.par2", &log), 0) << log;

    for (int part : c.lost)
        std::filesystem::remove(dir / files[part - 1].first);
    for (int part : c.damaged) {
        // Starts from the bytes kept in memory and flips bits of the middle byte, leaving the
        // length as it was: a part of 777 bytes changes at offset 388. The part must not be empty.
        std::string bytes = contents[part - 1];
        bytes[bytes.size() / 2] ^= 0x55;
        write_file(dir / files[part - 1].first, bytes);
    }
    ASSERT_EQ(run_par2(dir.path().string(), "repair data.par2", &log), 0) << log;
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(read_file(dir / files[i].first), contents[i]) << files[i].first;
}

// Sizes such as 65537 and 300001 are no multiple of 4, which a PAR 2.0 slice size must be. The set
// with 300001 is also held to 64 KiB, less than one of its large parts.
INSTANTIATE_TEST_SUITE_P(Sets, Par2Interop,
                         ::testing::Values(SetCase{{100000, 100000, 100000, 777}, 1, {2}, {}, 256u << 20},
                                           SetCase{{100000, 100000, 100000, 777}, 2, {1}, {4}, 256u << 20},
                                           SetCase{{65537, 65537, 65537, 65537, 65537, 3}, 2, {3, 6}, {}, 256u << 20},
                                           SetCase{{300001, 300001, 300001, 5}, 2, {}, {1, 3}, 64u << 10},
                                           SetCase{{40000, 40000, 40000, 40000, 40000, 40000, 40000, 40000, 40000,
                                                    40000, 39999},
                                                   5,
                                                   {1, 5, 11},
                                                   {7, 8},
                                                   256u << 20}));

} // namespace
} // namespace vorlith::testing
