/*
 * Lays out a PAR2 index file and its recovery volumes on disk from recovery data that the caller
 * computes. The constructor divides the exponents among volumes, creates the outputs and writes
 * the description, leaving a gap before it in the volumes. write_band() fills that gap with slice
 * data while feeding one running MD5 per exponent, and commit() turns those MD5s into packet
 * headers, closes the files and renames them. The index is outputs_[0], so volume v is outputs_[v
 * + 1].
 */
#include "core/recovery/par2_writer.h"

#include "core/recovery/recovery_error.h"

#include <algorithm>

namespace vorlith {

namespace {

int digits(std::uint32_t value) {
    int count = 1;
    for (; value >= 10; value /= 10)
        ++count;
    return count;
}

std::string padded_number(std::uint32_t value, int width) {
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(text.size()))), '0') + text;
}

} // namespace

// Counts double until the slices run out, and the last volume takes the rest: 20 slices give 0+1,
// 1+2, 3+4, 7+8 and 15+5. The largest count is then not the last one, hence the search for it;
// here the first name ends in ".vol00+1.par2".
std::vector<Par2Volume> par2_volume_names(const std::string& index_name, std::uint32_t recovery_count) {
    std::vector<Par2Volume> volumes;
    for (std::uint32_t first = 0, size = 1; first < recovery_count; first += size, size *= 2)
        volumes.push_back({first, std::min(size, recovery_count - first), {}});
    std::uint32_t largest_first = 0, largest_count = 0;
    for (const Par2Volume& volume : volumes) {
        largest_first = std::max(largest_first, volume.first);
        largest_count = std::max(largest_count, volume.count);
    }
    std::string base = index_name;
    if (base.size() >= 5 && base.compare(base.size() - 5, 5, ".par2") == 0)
        base.resize(base.size() - 5);
    for (Par2Volume& volume : volumes)
        volume.name = base + ".vol" + padded_number(volume.first, digits(largest_first)) + "+" +
                      padded_number(volume.count, digits(largest_count)) + ".par2";
    return volumes;
}

Par2Writer::Par2Writer(const std::string& index_name, const Par2Description& description, std::uint32_t recovery_count)
    : set_id_(description.set_id), slice_size_(description.slice_size),
      volumes_(par2_volume_names(index_name, recovery_count)) {
    // Each file is written under a new name of its own beside its final one, never through a file
    // or link that holds a name already, and takes its final name at commit().
    const std::string critical = par2_critical_packets(description);
    add_output(index_name).write_at(0, critical.data(), critical.size());
    for (const Par2Volume& volume : volumes_) {
        // A volume holds the set's description after its recovery packets, so that it serves on its own.
        const std::uint64_t after_recovery = volume.count * (kPar2HeaderSize + 4 + slice_size_);
        add_output(volume.name).write_at(after_recovery, critical.data(), critical.size());
    }
    // Entry e belongs to exponent e, the index that write_band() and commit() use.
    for (std::uint32_t exponent = 0; exponent < recovery_count; ++exponent)
        packet_md5_.push_back(par2_recovery_md5_start(set_id_, exponent));
}

// The reference points into outputs_, so it holds only until the next call, which may move the
// elements.
RandomAccessFile& Par2Writer::add_output(const std::string& name) {
    std::string temporary;
    RandomAccessFile file = RandomAccessFile::create_temporary(name, ".tmp", temporary);
    outputs_.push_back({name, temporary, std::move(file)});
    return outputs_.back().file;
}

Par2Writer::~Par2Writer() {
    if (committed_)
        return;
    // The inner block closes the file before its name is removed, as some platforms refuse to
    // delete an open file. A failed removal is swallowed: a destructor must not throw, and the
    // remaining files still get their turn.
    for (Output& output : outputs_) {
        { RandomAccessFile closing = std::move(output.file); }
        try {
            remove_file(output.temporary);
        } catch (const RecoveryError&) {
        }
    }
}

// Where a recovery packet starts in its volume: after the packets of lower exponents there.
std::uint64_t Par2Writer::packet_offset(std::uint32_t exponent) const {
    // Volumes ascend by first exponent, so the last match is the right one: with firsts 0, 1, 3
    // and 7, exponent 5 lies in the volume starting at 3, two packets in.
    std::uint32_t first = 0;
    for (const Par2Volume& volume : volumes_)
        if (exponent >= volume.first)
            first = volume.first;
    return (exponent - first) * (kPar2HeaderSize + 4 + slice_size_);
}

void Par2Writer::write_band(std::uint64_t offset, const std::vector<const char*>& rows, std::size_t size) {
    for (std::size_t v = 0; v < volumes_.size(); ++v)
        for (std::uint32_t e = volumes_[v].first; e < volumes_[v].first + volumes_[v].count; ++e) {
            outputs_[v + 1].file.write_at(packet_offset(e) + kPar2HeaderSize + 4 + offset, rows[e], size);
            // The MD5 takes bytes in call order, whatever their offset, so a skipped, repeated or
            // reordered band would give a wrong packet hash.
            packet_md5_[e].update(rows[e], size);
        }
}

std::vector<std::string> Par2Writer::commit() {
    for (std::size_t v = 0; v < volumes_.size(); ++v)
        for (std::uint32_t e = volumes_[v].first; e < volumes_[v].first + volumes_[v].count; ++e) {
            const std::string header = par2_recovery_header(set_id_, e, slice_size_, packet_md5_[e].finish());
            outputs_[v + 1].file.write_at(packet_offset(e), header.data(), header.size());
        }
    // All files are closed before the first rename, so an error in closing one leaves every final
    // name untouched.
    for (Output& output : outputs_)
        output.file.close();
    std::vector<std::string> names;
    for (Output& output : outputs_) {
        rename_file(output.temporary, output.name);
        names.push_back(output.name);
    }
    committed_ = true;
    return names;
}

} // namespace vorlith
