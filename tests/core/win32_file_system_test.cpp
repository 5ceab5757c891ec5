// What the file layer does on Windows beyond what it does everywhere: the system's own sharing
// rule against other programs, file attributes, names that differ only in the case of their
// letters, and names that are not UTF-8.
#include "core/files/file_system.h"

#include "core/failures.h"
#include "core/join_procedure.h"
#include "core/split_procedure.h"
#include "recording_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <windows.h>

namespace vorlith::testing {
namespace {

namespace fs = std::filesystem;

std::wstring wide(const std::string& name) {
    return fs::u8path(name).wstring();
}

// The file held open as another program would hold it, with its own access and sharing.
class Holder {
public:
    Holder(const std::string& name, DWORD access, DWORD share)
        : handle_(::CreateFileW(wide(name).c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)),
          error_(::GetLastError()) {}
    ~Holder() {
        if (held())
            ::CloseHandle(handle_);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
    DWORD error() const { return error_; }

private:
    HANDLE handle_;
    DWORD error_;
};

struct OtherOpener {
    const char* what;
    DWORD access;
    DWORD share;
};

void PrintTo(const OtherOpener& c, std::ostream* out) {
    *out << c.what;
}

class HeldByAnotherProgram : public ::testing::TestWithParam<OtherOpener> {};

TEST_P(HeldByAnotherProgram, IsNeitherOpenedNorCreatedOverAndKeepsItsBytes) {
    TempDir dir;
    const std::string name = dir / "data.1";
    write_file(name, "kept");
    {
        Holder holder(name, GetParam().access, GetParam().share);
        ASSERT_TRUE(holder.held());
        EXPECT_TRUE(native_file_system().exists(name));
        EXPECT_THROW(native_file_system().open_read(name), EFOpenError);
        EXPECT_THROW(native_file_system().create(name, false), EFCreateError);
    }
    EXPECT_EQ(read_file(name), "kept");
}

INSTANTIATE_TEST_SUITE_P(Windows, HeldByAnotherProgram,
                         ::testing::Values(OtherOpener{"a reader sharing all", GENERIC_READ,
                                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
                                           OtherOpener{"a writer sharing reads", GENERIC_WRITE, FILE_SHARE_READ},
                                           OtherOpener{"a reader sharing nothing", GENERIC_READ, 0}));

TEST(HeldByARun, NoOtherProgramReadsOrWritesIt) {
    TempDir dir;
    write_file(dir / "input.bin", "in");
    const auto input = native_file_system().open_read(dir / "input.bin");
    const auto part = native_file_system().create(dir / "data.1", false);
    for (const std::string& name : {dir / "input.bin", dir / "data.1"}) {
        for (DWORD access : {DWORD{GENERIC_READ}, DWORD{GENERIC_WRITE}}) {
            Holder other(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
            EXPECT_FALSE(other.held()) << name;
            EXPECT_EQ(other.error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << name;
        }
    }
}

struct AttributeCase {
    DWORD attributes;
    bool created_over;
};

void PrintTo(const AttributeCase& c, std::ostream* out) {
    *out << "attributes 0x" << std::hex << c.attributes;
}

class CreateOver : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(CreateOver, ReadOnlyFilesAreRefusedOthersEmptiedAndReusedWithTheirAttributes) {
    const auto& c = GetParam();
    TempDir dir;
    const std::string name = dir / "data.1";
    write_file(name, "old");
    ASSERT_TRUE(::SetFileAttributesW(wide(name).c_str(), c.attributes));
    ASSERT_EQ(::GetFileAttributesW(wide(name).c_str()) & c.attributes, c.attributes);

    // A part's create does what any create does, but for links.
    for (const bool part : {false, true}) {
        SCOPED_TRACE(part ? "create_part" : "create");
        write_file(name, "old");
        ::SetFileAttributesW(wide(name).c_str(), c.attributes);
        const auto create = [&] {
            return part ? native_file_system().create_part(name, true) : native_file_system().create(name, true);
        };
        if (c.created_over) {
            auto file = create();
            EXPECT_EQ(file->write("new", 3), 3u);
            file->close();
            EXPECT_EQ(read_file(name), "new");
            EXPECT_EQ(::GetFileAttributesW(wide(name).c_str()) & c.attributes, c.attributes);
        } else {
            EXPECT_THROW(create(), EFCreateError);
            EXPECT_EQ(read_file(name), "old");
        }
        ::SetFileAttributesW(wide(name).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CreateOver,
                         ::testing::Values(AttributeCase{FILE_ATTRIBUTE_READONLY, false},
                                           AttributeCase{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, false},
                                           AttributeCase{FILE_ATTRIBUTE_HIDDEN, true},
                                           AttributeCase{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, true},
                                           AttributeCase{FILE_ATTRIBUTE_ARCHIVE, true}));

// create_new makes a file only where no file has the name: one there, even read-only or held by
// another program, is left as it is; the new file is held without sharing.
TEST(CreateNew, MakesANewFileAndLeavesAnyFileThatHasTheName) {
    TempDir dir;
    const std::string name = dir / "data.sfv.new";
    write_file(name, "kept");
    EXPECT_EQ(native_file_system().create_new(name, false), nullptr);
    ::SetFileAttributesW(wide(name).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(native_file_system().create_new(name, false), nullptr);
    ::SetFileAttributesW(wide(name).c_str(), FILE_ATTRIBUTE_NORMAL);
    {
        Holder holder(name, GENERIC_READ, 0);
        ASSERT_TRUE(holder.held());
        EXPECT_EQ(native_file_system().create_new(name, false), nullptr);
    }
    EXPECT_EQ(read_file(name), "kept");

    const std::string fresh = dir / "data.sfv.new-1";
    auto file = native_file_system().create_new(fresh, false);
    ASSERT_NE(file, nullptr);
    Holder other(fresh, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_FALSE(other.held());
    EXPECT_EQ(file->write("new", 3), 3u);
    file->close();
    EXPECT_EQ(read_file(fresh), "new");
}

// Names that differ only in the case of their letters name one file on Windows: a split of a part
// into its own set in other letters is refused before anything is written.
TEST(NamesInOtherLetters, PartNamedLikeTheInputIsRefusedAndTheInputKept) {
    TempDir dir;
    const std::string input = pattern_bytes(3000);
    write_file(dir / "DATA.2", input);
    RecordingWindow window;

    EXPECT_EQ(run_split(window, {dir / "DATA.2", dir / "data.zip", "1"}), Outcome::Stopped);

    EXPECT_EQ(window.lines, Lines{"Error: Input file belongs to the set that this split would write."});
    EXPECT_TRUE(window.prompts.empty());
    EXPECT_EQ(read_file(dir / "DATA.2"), input);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(dir / "data.1")));
}

TEST(NamesInOtherLetters, JoinOutputThatIsAPartIsRefused) {
    TempDir dir;
    write_file(dir / "data.1", "one");
    write_file(dir / "data.2", "two");
    RecordingWindow window;

    EXPECT_EQ(run_join(window, {dir / "data.1", dir / "DATA.2"}), Outcome::Stopped);

    EXPECT_EQ(window.lines, Lines{"Error: Output file is one of the part files."});
    EXPECT_EQ(read_file(dir / "data.2"), "two");
}

// inspect: the size, the kind and the identity of a file, also while another program holds it
// without sharing; nothing for a name that names no file.
TEST(Inspect, GivesSizeKindAndIdentityAlsoOfAHeldFile) {
    TempDir dir;
    write_file(dir / "data.1", "12345");
    FileSystem& files = native_file_system();
    EXPECT_FALSE(files.inspect(dir / "data.2"));
    EXPECT_FALSE(files.inspect(dir / "no folder/data.1"));
    const auto folder = files.inspect(dir.path().u8string());
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->is_folder);
    const auto file = files.inspect(dir / "data.1");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->is_folder);
    EXPECT_EQ(file->size, 5);
    EXPECT_EQ(files.inspect(dir / "DATA.1")->identity, file->identity);
    EXPECT_FALSE(folder->identity == file->identity);
    Holder holder(dir / "data.1", GENERIC_READ, 0);
    ASSERT_TRUE(holder.held());
    const auto held = files.inspect(dir / "data.1");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->size, 5);
    EXPECT_FALSE(held->is_folder);
}

// inspect_kind_and_size: what inspect gives but the identity, without an open: also of a held file
// and of a folder; nothing for a name that names no file.
TEST(InspectKindAndSize, AnswersAsInspectDoes) {
    TempDir dir;
    write_file(dir / "data.1", "12345");
    FileSystem& files = native_file_system();
    EXPECT_FALSE(files.inspect_kind_and_size(dir / "data.2"));
    EXPECT_FALSE(files.inspect_kind_and_size(dir / "no folder/data.1"));
    EXPECT_FALSE(files.inspect_kind_and_size(dir / "data" + "\xff" + ".1"));
    const auto folder = files.inspect_kind_and_size(dir.path().u8string());
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->is_folder);
    Holder holder(dir / "data.1", GENERIC_READ, 0);
    ASSERT_TRUE(holder.held());
    for (const char* name : {"data.1", "DATA.1"}) {
        const auto file = files.inspect_kind_and_size(dir / name);
        ASSERT_TRUE(file) << name;
        EXPECT_FALSE(file->is_folder);
        EXPECT_EQ(file->size, 5);
    }
}

TEST(NamesNotInUtf8, ReachNoFile) {
    TempDir dir;
    const std::string name = dir / "data" + "\xff" + ".1";

    EXPECT_FALSE(native_file_system().exists(name));
    EXPECT_THROW(native_file_system().open_read(name), EFOpenError);
    EXPECT_THROW(native_file_system().create(name, false), EFCreateError);
    EXPECT_TRUE(fs::is_empty(dir.path())) << "no file under a mangled name";
}

} // namespace
} // namespace vorlith::testing
