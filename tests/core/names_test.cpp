#include "core/names.h"

#include <gtest/gtest.h>

namespace vorlith {
namespace {

struct ReplaceCase {
    PathStyle style;
    const char* name;
    const char* extension;
    const char* expected;
};

void PrintTo(const ReplaceCase& c, std::ostream* out) {
    *out << c.name << " + \"" << c.extension << '"';
}

class ReplaceExtension : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceExtension, ReplacesOnlyTheLastExtension) {
    const auto& c = GetParam();
    EXPECT_EQ(replace_extension(c.name, c.extension, c.style), c.expected);
}

constexpr auto W = PathStyle::Windows;
constexpr auto P = PathStyle::Posix;

INSTANTIATE_TEST_SUITE_P(
    Names, ReplaceExtension,
    ::testing::Values(
        ReplaceCase{W, R"(D:\work\data.zip)", ".1", R"(D:\work\data.1)"},
        ReplaceCase{W, R"(D:\work\data.1)", ".2", R"(D:\work\data.2)"}, ReplaceCase{W, "data", ".1", "data.1"},
        ReplaceCase{W, "data.tar.gz", ".1", "data.tar.1"}, ReplaceCase{W, "data.", ".1", "data.1"},
        ReplaceCase{W, R"(D:\my.dir\data)", ".1", R"(D:\my.dir\data.1)"},
        ReplaceCase{W, "D:/my.dir/data", ".1", "D:/my.1"}, ReplaceCase{W, ".profile", ".1", ".1"},
        ReplaceCase{W, R"(D:\work\data.zip)", "", R"(D:\work\data)"}, ReplaceCase{W, "a:x.zip", ".3", "a:x.3"},
        ReplaceCase{W, "a:", ".3", "a:.3"}, ReplaceCase{W, "Output filename", ".1", "Output filename.1"},
        ReplaceCase{W, "", ".1", ".1"}, ReplaceCase{W, "", "", ""},
        // POSIX: "/" is the delimiter; backslashes and colons are ordinary characters.
        ReplaceCase{P, "/home/u/v1.2/data.zip", ".1", "/home/u/v1.2/data.1"},
        ReplaceCase{P, "/home/u/v1.2/data", ".1", "/home/u/v1.2/data.1"},
        ReplaceCase{P, "/home/u/data.tar.gz", ".10", "/home/u/data.tar.10"},
        ReplaceCase{P, R"(dir\my.dir\data)", ".1", R"(dir\my.1)"}, ReplaceCase{P, "/tmp/.profile", ".1", "/tmp/.1"},
        ReplaceCase{P, "/tmp/data.", ".1", "/tmp/data.1"}, ReplaceCase{P, "/srv/disk.img", "", "/srv/disk"},
        ReplaceCase{P, "/srv.d/notes", "", "/srv.d/notes"},
        ReplaceCase{P, "/home/ü.d/bäckup.zip", ".1", "/home/ü.d/bäckup.1"}));

struct DriveCase {
    PathStyle style;
    const char* name;
    const char* drive;
    bool removable;
};

void PrintTo(const DriveCase& c, std::ostream* out) {
    *out << c.name;
}

class DriveOfPath : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveOfPath, GivesTheDriveAndTheRemovableRule) {
    const auto& c = GetParam();
    EXPECT_EQ(drive_of_path(c.name, c.style), c.drive);
    EXPECT_EQ(is_removable(c.name, c.style), c.removable);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DriveOfPath,
    ::testing::Values(DriveCase{W, R"(A:\x.1)", "A:", true}, DriveCase{W, "a:x.1", "a:", true},
                      DriveCase{W, R"(B:\z)", "B:", true}, DriveCase{W, "b:", "b:", true},
                      DriveCase{W, R"(D:\x)", "D:", false}, DriveCase{W, "1:x", "1:", false},
                      DriveCase{W, "data.1", "", false}, DriveCase{W, R"(\dir\x)", "", false},
                      DriveCase{W, "A", "", false}, DriveCase{W, "", "", false},
                      DriveCase{W, R"(\\server\share\dir\file)", R"(\\server\share)", false},
                      DriveCase{W, R"(\\server\share)", R"(\\server\share)", false},
                      DriveCase{W, R"(\\server\share\)", R"(\\server\share)", false},
                      DriveCase{W, R"(\\A\share\x.1)", R"(\\A\share)", false}, DriveCase{W, R"(\\)", R"(\\)", false},
                      // POSIX: no drives; removable media are mounted under /media and /run/media.
                      DriveCase{P, "/media/usb/data.1", "", true}, DriveCase{P, "/run/media/u/stick/d.1", "", true},
                      DriveCase{P, "/home/u/data.1", "", false}, DriveCase{P, "media/usb/data.1", "", false},
                      DriveCase{P, "/mediator/data.1", "", false}, DriveCase{P, "A:/data.1", "", false}));

TEST(PartFileName, NumbersWithoutSignOrLeadingZeros) {
    EXPECT_EQ(part_file_name(R"(D:\out\data.zip)", 1, W), R"(D:\out\data.1)");
    EXPECT_EQ(part_file_name(R"(D:\out\data.9)", 10, W), R"(D:\out\data.10)");
    EXPECT_EQ(part_file_name("/out/data.10", 11, P), "/out/data.11");
    EXPECT_EQ(part_file_name("/out/data", 2147483647, P), "/out/data.2147483647");
}

TEST(SetFileName, PartsAndManifestsOnly) {
    for (const char* name : {"/out/data.1", "/out/data.zip.737", "data.sfv", "/a.b/c.2147483647"})
        EXPECT_TRUE(is_set_file_name(name, P)) << name;
    for (const char* name : {"/out/data.zip", "/out/data.0", "/out/data.01", "/out/data.sfv/x", "/out/data",
                             "/out/data.SFV", "/out/data.1x", "/out/data.-1", "/out/data.4294967296"})
        EXPECT_FALSE(is_set_file_name(name, P)) << name;
    EXPECT_TRUE(is_set_file_name(R"(D:\out\DATA.SFV)", W));
    EXPECT_FALSE(is_set_file_name(R"(D:\out.1\data)", W));
}

TEST(Figures, KFigureDropsTheRemainderBlockCountRoundsUp) {
    EXPECT_EQ(k_figure(0), 0);
    EXPECT_EQ(k_figure(1023), 0);
    EXPECT_EQ(k_figure(1024), 1);
    EXPECT_EQ(k_figure(2500), 2);
    EXPECT_EQ(k_figure(3000000), 2929);
    EXPECT_EQ(k_figure(5LL << 30), 5LL << 20);
    EXPECT_EQ(block_count(0), 0);
    EXPECT_EQ(block_count(1), 1);
    EXPECT_EQ(block_count(1024), 1);
    EXPECT_EQ(block_count(2500), 3);
    EXPECT_EQ(block_count(85696), 84);
}

} // namespace
} // namespace vorlith
