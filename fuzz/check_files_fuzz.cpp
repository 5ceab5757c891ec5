// Fuzz target for the readers of other programs' check files and for the part numbers of their
// naming schemes: check files come from whoever made the set. The first byte of an input chooses
// the reader (and the name the file has); the rest is the file's text, or a file name. Every
// property below must hold for every input; a broken one aborts with the input.
#include "core/foreign/check_file_formats.h"
#include "core/foreign/part_scheme.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace vorlith;

void require(bool holds, const char* property) {
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n", property);
    std::abort();
}

void check_contents(const CheckFileContents& read) {
    if (!read.error.empty()) {
        require(read.files.empty(), "a refused file lists nothing");
        return;
    }
    require(!read.files.empty(), "a file read lists at least one file");
    for (const ListedFile& file : read.files) {
        require(!file.size || *file.size >= 0, "sizes are not negative");
        for (const auto& [kind, value] : file.digests)
            require(value.size() == digest_size(kind), "a digest has its kind's length");
    }
}

// A part's name and its number go both ways in every scheme.
void check_scheme(const std::string& suffix) {
    for (const SchemeKind kind : {SchemeKind::Numbered, SchemeKind::GnuLetters, SchemeKind::GnuDigits}) {
        for (const PathStyle style : {PathStyle::Posix, PathStyle::Windows}) {
            const PartScheme scheme{kind, "x.", 3, 1, style};
            const auto number = scheme.number("x." + suffix);
            if (number && style == PathStyle::Posix)
                require(scheme.name_of(*number) == "x." + suffix, "a part's name is the name of its number");
            if (number)
                require(scheme.number(scheme.name_of(*number)) == number, "a number's name has that number");
        }
    }
}

const char* const kListNames[] = {"set.sfv", "set.md5", "set.sha1", "set.sha256", "set.sha512", "set.b2", "MD5SUMS"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 10) {
    case 0:
        check_contents(read_crc_file(text));
        break;
    case 1:
        check_contents(read_chunk_metadata("big.iso", text));
        break;
    case 2:
        check_scheme(text.substr(0, 24));
        break;
    default:
        check_contents(read_sums_file(kListNames[data[0] % 7], text));
        break;
    }
    return 0;
}
