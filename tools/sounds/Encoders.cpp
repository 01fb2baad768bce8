/*
 * Turns finished mono samples into compressed files, one function per format. The OGG path
 * streams: samples go to the Vorbis encoder in small chunks, its packets are gathered into Ogg
 * pages, and pages are written as they fill. The MP3 path encodes everything into one memory block
 * and then writes it. Both throw std::runtime_error when the file cannot be opened or the encoder
 * rejects its settings.
 */
#include "Encoders.hpp"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "Synth.hpp"

namespace synth {

namespace {

// A page only points at memory owned by the Ogg stream, so it must be written before the next call
// on that stream reuses the storage.
void writePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

}  // namespace

void writeOgg(const std::filesystem::path& file, const std::vector<float>& samples, float quality) {
    std::ofstream out(file, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + file.string());

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, quality) != 0) {
        throw std::runtime_error("vorbis encoder refused the settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x5a4f5256);  // a fixed serial keeps the files reproducible

    ogg_packet header, headerComment, headerCode;
    // A Vorbis stream must open with these three packets in this order: identification, comments,
    // then codebooks. A decoder cannot start without them.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writePage(out, page);

    constexpr std::size_t kChunk = 1024;
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        const std::size_t n = std::min(kChunk, samples.size() - done);
        // Announcing zero samples marks the end of the input and makes the encoder emit its last
        // packet. With empty input this happens on the first pass.
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(done), n, buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(out, page);
                    // The loop ends on the page flagged as last, not when the samples run out,
                    // because the encoder still holds delayed audio at that point.
                    if (ogg_page_eos(&page) != 0) ended = true;
                }
            }
        }
    }
    // Torn down in reverse order of setup, since the later objects refer to the earlier ones; the
    // info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

void writeMp3(const std::filesystem::path& file, const std::vector<float>& samples, int kbps) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("mp3 encoder refused the settings");
    }
    // This is LAME's worst-case size of 1.25 bytes per sample plus 7200. One second, 44100
    // samples, gives 62325 bytes.
    std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200);
    // The call wants a left and a right channel, so the mono data is passed for both.
    const int written = lame_encode_buffer_ieee_float(lame, samples.data(), samples.data(),
                                                      static_cast<int>(samples.size()), mp3.data(),
                                                      static_cast<int>(mp3.size()));
    if (written < 0) {
        lame_close(lame);
        throw std::runtime_error("mp3 encoding failed");
    }
    const int flushed =
        lame_encode_flush(lame, mp3.data() + written, static_cast<int>(mp3.size()) - written);
    lame_close(lame);
    // Opened only once encoding has succeeded, so an encoder error leaves an existing file
    // untouched.
    std::ofstream out(file, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    out.write(reinterpret_cast<const char*>(mp3.data()), written + std::max(flushed, 0));
}

}  // namespace synth
