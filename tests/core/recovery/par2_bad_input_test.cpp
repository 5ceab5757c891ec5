// Recovery files that are damaged, cut short, of another set or crafted: each is refused or left
// out with a clear line, nothing is allocated by the counts they claim, and a rebuild writes only
// where the caller's own names for the set's files say.
#include "core/crc32.h"
#include "core/recovery/par2_format.h"
#include "core/recovery/par2_reader.h"
#include "core/recovery/par2_repair.h"
#include "core/recovery/recovery_builder.h"
#include "core/recovery/recovery_error.h"

#include "tests/core/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vorlith::testing {
namespace {

std::string message_of_read(const std::vector<std::string>& files) {
    try {
        read_par2_set(files);
    } catch (const RecoveryError& error) {
        return error.what();
    }
    return "read";
}

// A Main packet's body: slice size, count of recovered files, then IDs.
std::string main_body(std::uint64_t slice_size, std::uint64_t count, const std::vector<Md5Digest>& ids) {
    std::string body;
    put_le(body, slice_size, 8);
    put_le(body, count, 4);
    for (const Md5Digest& id : ids)
        body.append(reinterpret_cast<const char*>(id.data()), 16);
    return body;
}

// Packets with valid MD5s whose counts and lengths claim far more than they hold.
TEST(Par2BadInput, ClaimedCountsAndLengthsAreCheckedBeforeUse) {
    TempDir dir;
    const Md5Digest set_id{1, 2, 3};
    Par2File huge;
    huge.name = "data.1";
    huge.size = std::uint64_t{1} << 62;
    huge.id = par2_file_id(huge.md5_16k, huge.size, huge.name);
    std::string description_body(reinterpret_cast<const char*>(huge.id.data()), 16);
    description_body.append(32, '\0');
    description_body.append(16, '\0');
    description_body.replace(48, 8, std::string(8, '\0'));
    std::string size_field;
    put_le(size_field, huge.size, 8);
    description_body.replace(48, 8, size_field);
    description_body += "data.1\0\0";
    const std::pair<std::string, std::string> cases[] = {
        // A Main packet that claims four billion files in a body of none.
        {par2_packet(set_id, Par2PacketType::Main, main_body(4, 0xFFFFFFFF, {})),
         "The recovery data holds no valid description of a set."},
        // A slice size of 0.
        {par2_packet(set_id, Par2PacketType::Main, main_body(0, 0, {})),
         "The recovery data holds no valid description of a set."},
        // A file of 2^62 bytes in slices of 4 bytes: far more slices than the format allows.
        {par2_packet(set_id, Par2PacketType::Main, main_body(4, 1, {huge.id})) +
             par2_packet(set_id, Par2PacketType::FileDescription, description_body) +
             par2_packet(set_id, Par2PacketType::SliceChecksum,
                         std::string(reinterpret_cast<const char*>(huge.id.data()), 16)),
         "The recovery data does not describe every file of its set."},
    };
    for (const auto& [bytes, message] : cases) {
        write_file(dir / "crafted.par2", bytes);
        EXPECT_EQ(message_of_read({dir / "crafted.par2"}), message);
    }
    // A header that claims 2^63 bytes: left out as damaged, not read.
    std::string packet = par2_packet(set_id, Par2PacketType::Main, main_body(4, 0, {}));
    std::string length;
    put_le(length, std::uint64_t{1} << 63, 8);
    packet.replace(8, 8, length);
    write_file(dir / "crafted.par2", packet);
    EXPECT_EQ(message_of_read({dir / "crafted.par2"}), "The recovery data holds no valid description of a set.");
}

// A crafted description of one file: its checksums as given, its slices' CRCs as given.
struct CraftedFile {
    std::string name;
    std::uint64_t size = 0;
    std::vector<std::uint32_t> crcs;
};

// crafted_set: the packets of a set with slices of `slice_size` bytes over `files`, and
// `recovery_slices` recovery slices (exponents 0, 1, ...) of `slice_size` bytes each.
std::string crafted_set(std::uint64_t slice_size, const std::vector<CraftedFile>& files,
                        std::uint32_t recovery_slices) {
    std::vector<Par2File> described;
    for (const CraftedFile& file : files) {
        Par2File entry;
        entry.name = file.name;
        entry.size = file.size;
        for (std::uint32_t crc : file.crcs)
            entry.slices.push_back({{}, crc});
        described.push_back(entry);
    }
    const Par2Description description = par2_describe(slice_size, described);
    std::string packets = par2_critical_packets(description);
    for (std::uint32_t exponent = 0; exponent < recovery_slices; ++exponent) {
        std::string body;
        put_le(body, exponent, 4);
        body.append(static_cast<std::size_t>(slice_size), '\x5A');
        packets += par2_packet(description.set_id, Par2PacketType::RecoverySlice, body);
    }
    return packets;
}

// Slice sizes far beyond any file (2^40, 2^61 bytes): the check takes the padding's CRC by the
// closed form, so it reads the file's 1000 bytes and no more, and finds it whole.
TEST(Par2BadInput, HugeSliceSizeCostsOnlyTheBytesOnDisk) {
    TempDir dir;
    const std::string bytes = pattern_bytes(1000, 6);
    write_file(dir / "data.1", bytes);
    const std::uint32_t crc = crc32_update(0, bytes.data(), bytes.size());
    for (const std::uint64_t slice_size : {std::uint64_t{1} << 40, std::uint64_t{1} << 61}) {
        SCOPED_TRACE(slice_size);
        const std::uint32_t padded = crc32_extend_with_zeros(crc, slice_size - bytes.size());
        write_file(dir / "data.par2", crafted_set(slice_size, {{"data.1", 1000, {padded}}}, 0));
        const Par2Set par2 = read_par2_set({dir / "data.par2"});
        EXPECT_EQ(par2.description.slice_size, slice_size);
        const Par2Check check = check_par2_set(par2, [&](const Par2File&) { return dir / "data.1"; });
        EXPECT_TRUE(check.complete());
        EXPECT_EQ(check.files[0].crc, crc);
    }
}

// An index that declares 32768 lost slices and as many recovery slices (one file of 32768 slices of
// 4 bytes, missing): the solve is refused before anything is allocated for it, with a line.
TEST(Par2BadInput, SolveOfMoreLostSlicesThanTheLimitIsRefusedUpFront) {
    TempDir dir;
    const std::uint32_t slices = kPar2MaxInputSlices;
    write_file(dir / "data.par2",
               crafted_set(4, {{"data.1", 4 * std::uint64_t{slices}, std::vector<std::uint32_t>(slices)}}, slices));
    const Par2Set par2 = read_par2_set({dir / "data.par2"});
    ASSERT_EQ(par2.recovery.size(), slices);
    const Par2Check check = check_par2_set(par2, [&](const Par2File&) { return dir / "data.1"; });
    EXPECT_EQ(check.lost_slices, slices);
    EXPECT_TRUE(check.repairable());
    try {
        plan_par2_repair(par2, check);
        FAIL() << "planned a solve of " << slices << " lost slices";
    } catch (const RecoveryError& error) {
        EXPECT_STREQ(error.what(), "32768 slices are lost; a rebuild here takes at most 2048 at once.");
    }
}

// Files that make a scan look again and again: one packet magic after another (2 MiB of them), and
// packet headers every 64 bytes that each claim the rest of the file. Each is read about once and
// refused or left out with a line, not read once for every magic in it.
TEST(Par2BadInput, FilesFullOfMagicsOrOverlappingPacketsAreReadAboutOnce) {
    TempDir dir;
    std::string magics;
    for (int i = 0; i < (1 << 18); ++i)
        magics.append("PAR2\0PKT", 8);
    write_file(dir / "magics.par2", magics);
    EXPECT_EQ(message_of_read({dir / "magics.par2"}), "The recovery data holds no valid description of a set.");

    const Md5Digest set_id{7};
    std::string overlapping = par2_packet(set_id, Par2PacketType::Main, main_body(4, 0, {}));
    const std::size_t headers = 1 << 16;
    const std::size_t end = overlapping.size() + 64 * headers;
    for (std::size_t i = 0; i < headers; ++i) {
        std::string header("PAR2\0PKT", 8);
        put_le(header, end - overlapping.size(), 8);
        header.append(16, '\0'); // a wrong MD5
        header.append(reinterpret_cast<const char*>(set_id.data()), 16);
        header.append(par2_type_field(Par2PacketType::RecoverySlice), 16);
        overlapping += header;
    }
    write_file(dir / "overlapping.par2", overlapping);
    const Par2Set par2 = read_par2_set({dir / "overlapping.par2"});
    EXPECT_EQ(par2.notes.back(), "overlapping.par2 is damaged: the rest of it was left out.");
}

struct Built {
    TempDir dir;
    std::vector<std::string> names{"data.1", "data.2", "data.3", "data.4"};
    std::vector<std::string> par2;
    explicit Built(unsigned variant = 1) {
        std::vector<std::pair<std::string, std::string>> files;
        for (std::size_t i = 0; i < names.size(); ++i) {
            write_file(dir / names[i], pattern_bytes(30000, unsigned(i + variant)));
            files.emplace_back(names[i], dir / names[i]);
        }
        par2 = create_recovery_files(files, dir / "data.par2", 3);
    }
    Par2Locator locator() const {
        return [this](const Par2File& file) {
            for (const std::string& name : names)
                if (file.name == name)
                    return dir / name;
            return std::string();
        };
    }
};

TEST(Par2BadInput, CutShortDamagedAndForeignVolumesAreLeftOutWithALine) {
    Built set;
    ASSERT_EQ(set.par2.size(), 3u); // data.par2, data.vol0+1.par2, data.vol1+2.par2
    // Another set's volume among ours.
    Built other(7);
    std::filesystem::copy_file(other.par2[1], set.dir / "data.vol9+1.par2");
    // Our second volume cut short in its last recovery slice; a byte of the first changed.
    std::filesystem::resize_file(set.par2[2], std::filesystem::file_size(set.par2[2]) / 2);
    std::string first = read_file(set.par2[1]);
    first[100] ^= 1;
    write_file(set.par2[1], first);

    const Par2Set par2 = read_par2_set({set.par2[0], set.par2[1], set.par2[2], set.dir / "data.vol9+1.par2"});
    EXPECT_EQ(par2.notes, (std::vector<std::string>{
                              "data.vol0+1.par2 is damaged: 1 of its packets were left out.",
                              "data.vol1+2.par2 is cut short; its last recovery slice was left out.",
                              "data.vol9+1.par2 holds recovery data of another set; it was left out.",
                          }));
    ASSERT_EQ(par2.recovery.size(), 1u);
    EXPECT_EQ(par2.recovery[0].exponent, 1u);
    // With one recovery slice left, one lost part comes back, two do not.
    std::filesystem::remove(set.dir / "data.2");
    Par2Check check = check_par2_set(par2, set.locator());
    ASSERT_TRUE(check.repairable());
    repair_par2_set(par2, check, [](std::size_t, const std::string&) { return true; });
    EXPECT_EQ(read_file(set.dir / "data.2"), pattern_bytes(30000, 2));
    std::filesystem::remove(set.dir / "data.2");
    std::filesystem::remove(set.dir / "data.3");
    EXPECT_FALSE(check_par2_set(par2, set.locator()).repairable());
}

TEST(Par2BadInput, IndexWithoutItsDescriptionsIsRefused) {
    Built set;
    std::filesystem::resize_file(set.par2[0], 200); // the Main packet survives, the rest does not
    EXPECT_EQ(message_of_read({set.par2[0]}), "The recovery data does not describe every file of its set.");
    write_file(set.par2[0], "not recovery data at all");
    EXPECT_EQ(message_of_read({set.par2[0]}), "The recovery data holds no valid description of a set.");
}

TEST(Par2BadInput, PlainNames) {
    for (const char* name : {"data.1", "data.zip.12", "a b", "名前.3"})
        EXPECT_TRUE(par2_name_is_plain(name)) << name;
    for (const char* name : {"", ".", "..", "../data.1", "/etc/passwd", "C:data.1", "C:\\data.1", "a/b", "a\\b",
                             "data.1:stream", "new\nline"})
        EXPECT_FALSE(par2_name_is_plain(name)) << name;
}

// A set whose recovery data names its files with paths and with the name of another file in the
// folder: the rebuild writes none of them, nor the other file.
TEST(Par2BadInput, CraftedNamesAreNeverUsedAsPaths) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "inner");
    const std::vector<std::string> crafted = {"../escaped", dir / "absolute", "C:drive", "data.1", "notes.txt"};
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t i = 0; i < crafted.size(); ++i) {
        write_file(dir / ("source." + std::to_string(i)), pattern_bytes(20000, unsigned(i + 1)));
        files.emplace_back(crafted[i], dir / ("source." + std::to_string(i)));
    }
    create_recovery_files(files, dir / "inner/data.par2", 5);
    write_file(dir / "inner/notes.txt", "the user's own file");
    const Par2Set par2 = read_par2_set({dir / "inner/data.par2", dir / "inner/data.vol0+1.par2",
                                        dir / "inner/data.vol1+2.par2", dir / "inner/data.vol3+2.par2"});
    // The caller's set has one file, data.1, in the folder "inner".
    const Par2Locator locate = [&](const Par2File& file) {
        return file.name == "data.1" ? dir / "inner/data.1" : std::string();
    };
    const Par2Check check = check_par2_set(par2, locate);
    EXPECT_EQ(check.lost_slices, 5u);
    EXPECT_TRUE(check.repairable());
    EXPECT_THROW(repair_par2_set(par2, check, [](std::size_t, const std::string&) { return true; }), RecoveryError);
    EXPECT_FALSE(std::filesystem::exists(dir / "escaped"));
    EXPECT_FALSE(std::filesystem::exists(dir / "absolute"));
    EXPECT_FALSE(std::filesystem::exists(dir / "inner/C:drive"));
    EXPECT_FALSE(std::filesystem::exists(dir / "inner/data.1"));
    EXPECT_EQ(read_file(dir / "inner/notes.txt"), "the user's own file");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "inner"))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"data.par2", "data.vol0+1.par2", "data.vol1+2.par2", "data.vol3+2.par2",
                                              "notes.txt"}));
}

} // namespace
} // namespace vorlith::testing
