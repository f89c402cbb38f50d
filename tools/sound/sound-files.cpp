/*
 * Saves mono float samples as 16-bit WAV or as Ogg Vorbis. Both writers open their target through
 * one helper that creates the folder and replaces an old file. WAV is written straight through, as
 * its sizes are known beforehand, while Vorbis passes samples through the encoder in chunks and
 * writes pages as they fill. A failed write leaves the stream failed, so the test at the end also
 * catches an earlier failure.
 */
#include "sound-files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace sounds {

namespace {

// Low byte first, as WAV requires, whatever the machine's own byte order: 0x1234 is written as 34
// 12.
void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::ofstream openFile(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    return out;
}

}  // namespace

void writeWav(const std::filesystem::path& path, const synth::Buffer& samples) {
    std::ofstream out = openFile(path);
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size of all that follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's head, and the samples. 1000 samples give 2036.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    // The length of the format fields that follow, up to the bits per sample.
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, synth::SAMPLE_RATE);
    // Bytes a second, then bytes a sample and bits a sample; these must agree with the 16-bit mono
    // data.
    put32(out, synth::SAMPLE_RATE * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (float s : samples) {
        // Clamping first keeps loud samples from wrapping round to the opposite sign: 1.5 becomes
        // 32767 and -1 becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeOgg(const std::filesystem::path& path, const synth::Buffer& samples, float quality) {
    std::ofstream out = openFile(path);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, synth::SAMPLE_RATE, quality) != 0) {
        // The library's structs have no destructors, so this early exit has to release `info`
        // itself.
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refuses its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", path.stem().string().c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_page page;
    ogg_packet packet;
    // A page points into memory owned by the stream, so it is written before the next call on that
    // stream.
    const auto writePage = [&] {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    // A decoder needs these three packets first and in this order. The flush after them ends their
    // page, so that audio starts on a new one.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    // Takes every block the encoder has ready, through the bitrate stage, into packets and full
    // pages. It runs after each delivery of samples.
    const auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) writePage();
            }
        }
    };
    constexpr std::size_t CHUNK = 4096;
    for (std::size_t at = 0; at < samples.size(); at += CHUNK) {
        const std::size_t n = std::min(CHUNK, samples.size() - at);
        // The encoder lends this space; the count reported afterwards must match what was copied.
        // 10000 samples go in as 4096, 4096 and 1808.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        std::copy(samples.begin() + static_cast<std::ptrdiff_t>(at),
                  samples.begin() + static_cast<std::ptrdiff_t>(at + n), buffer[0]);
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // A count of zero marks the end of the stream. The encoder then releases its last blocks, so
    // draining once more is necessary.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    // `info` goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace sounds
