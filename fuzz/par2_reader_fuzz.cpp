// The reader of recovery files on any bytes, and what a check and a rebuild's plan do with what it
// reads: every file of the set is looked for in the input itself, so that a slice size far beyond
// it and the solve for as many lost slices as it claims are met. Before reading, the packets that
// the input's own length fields mark out get their MD5s made right, so that mutated bodies reach
// the packets' parsers and their checks of counts and lengths instead of stopping at the MD5.
#include "core/recovery/md5.h"
#include "core/recovery/par2_reader.h"
#include "core/recovery/par2_repair.h"
#include "core/recovery/recovery_error.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

std::uint64_t little_endian(const unsigned char* at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

void make_md5s_right(std::string& bytes) {
    for (std::size_t at = 0; at + 64 <= bytes.size();) {
        auto* packet = reinterpret_cast<unsigned char*>(&bytes[at]);
        const std::uint64_t length = little_endian(packet + 8);
        if (std::memcmp(packet, "PAR2\0PKT", 8) != 0 || length < 64 || length > bytes.size() - at) {
            ++at;
            continue;
        }
        const vorlith::Md5Digest digest = vorlith::md5_of(packet + 32, static_cast<std::size_t>(length - 32));
        std::memcpy(packet + 16, digest.data(), 16);
        at += static_cast<std::size_t>(length);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    make_md5s_right(bytes);
    static const std::string name = "/tmp/vorlith-par2-fuzz-" + std::to_string(::getpid()) + ".par2";
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    try {
        const vorlith::Par2Set set = vorlith::read_par2_set({name});
        for (const vorlith::Par2File& file_entry : set.description.files)
            (void)vorlith::par2_name_is_plain(file_entry.name);
        const vorlith::Par2Check check = vorlith::check_par2_set(set, [&](const vorlith::Par2File&) { return name; });
        if (!check.complete() && check.repairable())
            (void)vorlith::plan_par2_repair(set, check);
    } catch (const vorlith::RecoveryError&) {
    }
    std::remove(name.c_str());
    return 0;
}
