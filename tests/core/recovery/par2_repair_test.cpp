// Rebuilding lost and damaged files from recovery data: ours, and what the reference client made.
#include "core/recovery/par2_repair.h"
#include "core/recovery/recovery_builder.h"
#include "core/recovery/recovery_error.h"
#include "core/recovery/recovery_solver.h"

#include "tests/core/recovery/reference_client.h"
#include "tests/core/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vorlith::testing {
namespace {

// A set of parts "data.1" ... in a temporary folder.
struct PartSet {
    TempDir dir;
    // Index i holds part i + 1. The contents stay as first written: damage starts from them and
    // expect_intact compares the disk with them.
    std::vector<std::string> names, contents;
    explicit PartSet(const std::vector<std::int64_t>& sizes) {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            names.push_back("data." + std::to_string(i + 1));
            contents.push_back(pattern_bytes(sizes[i], unsigned(i + 3)));
            write_file(dir / names.back(), contents.back());
        }
    }
    std::vector<std::pair<std::string, std::string>> files() const {
        std::vector<std::pair<std::string, std::string>> result;
        for (const std::string& name : names)
            result.emplace_back(name, dir / name);
        return result;
    }
    // Our own names for the set's files: a stored name places a file only when it is one of them.
    Par2Locator locator() const {
        // The function captures this object, so the set must outlive each locator made from it. A
        // name that is not in the set gives an empty path.
        return [this](const Par2File& file) {
            for (const std::string& name : names)
                if (file.name == name)
                    return dir / name;
            return std::string();
        };
    }
    void damage(int part) {
        // Built from the kept contents and not from the disk, so a second call gives the same
        // damage instead of undoing the first.
        std::string bytes = contents[part - 1];
        bytes[bytes.size() / 3] ^= 0x0F;
        write_file(dir / names[part - 1], bytes);
    }
    void remove(int part) { std::filesystem::remove(dir / names[part - 1]); }
    void cut(int part) { std::filesystem::resize_file(dir / names[part - 1], contents[part - 1].size() / 2); }
    std::vector<std::string> par2_files() const {
        // The main file comes first; the volumes follow in the order of the directory listing,
        // which is unspecified.
        std::vector<std::string> result{dir / "data.par2"};
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            // The length is checked before the ending is taken: for a name of four characters
            // size() - 5 would wrap round and substr would throw.
            if (name.find(".vol") != std::string::npos && name.size() > 5 && name.substr(name.size() - 5) == ".par2")
                result.push_back(entry.path().string());
        }
        return result;
    }
    void expect_intact() const {
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(read_file(dir / names[i]), contents[i]) << names[i];
    }
};

const Par2Acceptance accept_all = [](std::size_t, const std::string&) { return true; };

enum class Maker { Ours, ReferenceClient };

// One set, the maker of its recovery data and the harm done to it. A part belongs in at most one
// of the three lists, since the test adds their lengths to get the number of damaged files.
struct RepairCase {
    Maker maker;
    std::vector<std::int64_t> sizes;
    int recovery;
    std::vector<int> removed, damaged, cut;
    std::size_t memory_limit;
};

class Par2Repair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(Par2Repair, RebuildsLostPartsByteForByte) {
    const RepairCase& c = GetParam();
    PartSet set(c.sizes);
    if (c.maker == Maker::Ours) {
        create_recovery_files(set.files(), set.dir / "data.par2", c.recovery);
    } else {
        // The slice size is the first part's size rounded up to a multiple of 4, as PAR 2.0
        // requires: 100001 would give 100004. With no larger part after it, each part fits in a
        // single slice, so -c counts the parts that can be rebuilt; -n1 puts the recovery slices
        // in one volume.
        std::string arguments = "create -q -n1 -c" + std::to_string(c.recovery) + " -s" +
                                std::to_string((c.sizes[0] + 3) / 4 * 4) + " data.par2";
        for (const std::string& name : set.names)
            arguments += " " + name;
        std::string log;
        ASSERT_EQ(run_par2(set.dir.path().string(), arguments, &log), 0) << log;
    }
    for (int part : c.removed)
        set.remove(part);
    for (int part : c.damaged)
        set.damage(part);
    for (int part : c.cut)
        set.cut(part);
    const Par2Set par2 = read_par2_set(set.par2_files());
    EXPECT_TRUE(par2.notes.empty());
    const Par2Check check = check_par2_set(par2, set.locator());
    EXPECT_EQ(check.damaged_files(), c.removed.size() + c.damaged.size() + c.cut.size());
    // Ends the test here if the set cannot be rebuilt, because the repair would throw.
    ASSERT_TRUE(check.repairable());
    const auto rebuilt = repair_par2_set(par2, check, accept_all, c.memory_limit);
    EXPECT_EQ(rebuilt.size(), check.damaged_files());
    set.expect_intact();
    // Reads the disk again, as the earlier check still describes the set before the repair.
    EXPECT_TRUE(check_par2_set(par2, set.locator()).complete());
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Par2Repair,
    ::testing::Values(
        RepairCase{Maker::Ours, {100000, 100000, 100000, 777}, 2, {2}, {4}, {}, 256u << 20},
        RepairCase{Maker::Ours, {200000, 200000, 200000, 3}, 3, {}, {1}, {2, 3}, 64u << 10},
        RepairCase{Maker::Ours, {65536, 65536, 65536}, 1, {}, {}, {}, 256u << 20},
        RepairCase{Maker::ReferenceClient, {100000, 100000, 100000, 777}, 2, {1, 4}, {}, {}, 256u << 20},
        RepairCase{Maker::ReferenceClient, {300000, 300000, 300000, 300000, 12345}, 3, {2}, {5}, {3}, 64u << 10}));

// Of four parts of one slice each, three are spoilt, by removal, by a changed byte and by a cut to
// half, against two recovery slices. The repair must throw and leave the disk alone: data.1 stays
// missing and data.3 keeps its 25000 of 50000 bytes.
TEST(Par2Repair, TooFewRecoverySlicesSaysHowManyAreLostAndHowManyCanBeRebuilt) {
    PartSet set({50000, 50000, 50000, 50000});
    create_recovery_files(set.files(), set.dir / "data.par2", 2);
    set.remove(1);
    set.damage(2);
    set.cut(3);
    const Par2Set par2 = read_par2_set(set.par2_files());
    const Par2Check check = check_par2_set(par2, set.locator());
    EXPECT_EQ(check.lost_slices, 3u);
    EXPECT_EQ(check.recovery_slices, 2u);
    EXPECT_FALSE(check.repairable());
    try {
        repair_par2_set(par2, check, accept_all);
        FAIL() << "repaired with too little recovery data";
    } catch (const RecoveryError& error) {
        EXPECT_STREQ(error.what(), "3 slices are lost; the recovery data can rebuild 2.");
    }
    EXPECT_FALSE(std::filesystem::exists(set.dir / "data.1"));
    EXPECT_EQ(std::filesystem::file_size(set.dir / "data.3"), 25000u);
}

// A rebuilt file that the caller's own checksum refuses replaces nothing.
TEST(Par2Repair, RefusedRebuildReplacesNothing) {
    PartSet set({50000, 50000, 50000});
    create_recovery_files(set.files(), set.dir / "data.par2", 1);
    set.cut(2);
    const Par2Set par2 = read_par2_set(set.par2_files());
    const Par2Check check = check_par2_set(par2, set.locator());
    // One recovery slice is enough for the one cut part, so it is the callback's refusal that has
    // to make this throw.
    EXPECT_THROW(repair_par2_set(par2, check, [](std::size_t, const std::string&) { return false; }), RecoveryError);
    EXPECT_EQ(std::filesystem::file_size(set.dir / "data.2"), 25000u);
    // The half-length data.2 stays, and no name with .rebuilt may be left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(set.dir.path()))
        EXPECT_EQ(entry.path().string().find(".rebuilt"), std::string::npos) << entry.path();
}

TEST(RecoverySolver, InverseTimesMatrixIsTheIdentity) {
    const Gf16Matrix matrix = {{1, 2, 3}, {4, 0x100B, 6}, {7, 8, 0xFFFF}};
    const auto inverse = gf16_invert(matrix);
    ASSERT_TRUE(inverse);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            // Addition in this field is XOR, so the products of a row and a column are summed
            // without carries.
            Gf16 sum = 0;
            for (std::size_t k = 0; k < 3; ++k)
                sum ^= gf16_multiply(matrix[i][k], (*inverse)[k][j]);
            EXPECT_EQ(sum, i == j ? 1 : 0) << i << " " << j;
        }
    // The second row is twice the first, so there is no inverse: 1 * 4 and 2 * 2 are both 4, and
    // their XOR, the determinant, is 0.
    EXPECT_FALSE(gf16_invert({{1, 2}, {2, 4}}));
}

} // namespace
} // namespace vorlith::testing
