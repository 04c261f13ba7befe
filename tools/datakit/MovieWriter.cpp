/*
 * Builds movies in memory: a fixed header, then either packed 4:2:0 frames back to back or an Ogg
 * stream that interleaves Theora video with an optional Vorbis track. Both writers pull pictures
 * one at a time from the caller's frame source, in index order. The Theora writer pads each
 * picture to whole 16-pixel blocks, encodes it, flushes its page and then feeds the sound up to a
 * little past that picture's time. The stream headers must be out before the first frame goes in.
 * The pattern and tone functions produce test input for these writers.
 */
#include "tools/datakit/MovieWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace datakit {

namespace {

using platform::kit::MovieCodec;

// Both formats share these 32 bytes: 4 of magic, two 16-bit words, five 32-bit words, the alpha
// byte and 3 zeros of padding.
ByteWriter Header(const MovieDesc& desc, MovieCodec codec) {
    ByteWriter out;
    out.Bytes(platform::kit::kMovieMagic, 4);
    out.U16(platform::kit::kMovieVersion);
    out.U16(static_cast<std::uint16_t>(codec));
    out.U32(desc.width);
    out.U32(desc.height);
    out.U32(desc.frameCount);
    out.U32(desc.rateNumerator);
    out.U32(desc.rateDenominator);
    out.U8(desc.alpha);
    out.Zeros(3);
    return out;
}

// With `flush` the stream gives up partly filled pages too; without it, data stays inside until
// libogg judges a page full. A page points into the stream's own buffers, so header and body are
// copied out before the next call can reuse them.
void WritePages(ogg_stream_state& stream, ByteWriter& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.Bytes(page.header, static_cast<std::size_t>(page.header_len));
        out.Bytes(page.body, static_cast<std::size_t>(page.body_len));
    }
}

// The Vorbis side of the writer: fed in pieces so that its pages sit by the video of the same time.
class CVorbisTrack {
public:
    // Keeps a pointer to `sound`, which must outlive the track. On refusal the info is cleared
    // here and `m_open` stays false, so the destructor leaves the unset states alone.
    bool Open(const MovieSound& sound, int serial) {
        vorbis_info_init(&m_info);
        if (vorbis_encode_init_vbr(&m_info, sound.channels, sound.rate, sound.quality) != 0) {
            vorbis_info_clear(&m_info);
            return false;
        }
        vorbis_comment_init(&m_comment);
        vorbis_analysis_init(&m_dsp, &m_info);
        vorbis_block_init(&m_dsp, &m_block);
        ogg_stream_init(&m_stream, serial);
        m_sound = &sound;
        m_open = true;
        return true;
    }
    // Clears in the reverse order of Open, because the block refers to the dsp state and the dsp
    // state to the info.
    ~CVorbisTrack() {
        if (m_open) {
            ogg_stream_clear(&m_stream);
            vorbis_block_clear(&m_block);
            vorbis_dsp_clear(&m_dsp);
            vorbis_comment_clear(&m_comment);
            vorbis_info_clear(&m_info);
        }
    }
    // The first header packet goes on a page of its own, the other two follow the video's first page.
    void Headers(ByteWriter& out, bool first) {
        // Call with `first` true, then false, before any FeedTo. The first call also queues the
        // comment and codebook packets, which stay in the stream until the second call flushes
        // them; that leaves room for the video's first page and headers to be placed by the
        // caller.
        if (first) {
            ogg_packet id, comment, code;
            vorbis_analysis_headerout(&m_dsp, &m_comment, &id, &comment, &code);
            ogg_stream_packetin(&m_stream, &id);
            WritePages(m_stream, out, true);
            ogg_stream_packetin(&m_stream, &comment);
            ogg_stream_packetin(&m_stream, &code);
        } else {
            WritePages(m_stream, out, true);
        }
    }
    // Encodes the samples up to `seconds` (all that are left when `last`) and writes finished pages.
    void FeedTo(double seconds, bool last, ByteWriter& out) {
        const auto channels = static_cast<std::size_t>(m_sound->channels);
        // Counts samples per channel: 96000 floats in stereo are 48000. A trailing incomplete
        // group is dropped by the division. `channels` must not be zero, which WriteTheoraMovie
        // checks before it opens the track.
        const std::size_t total = m_sound->samples.size() / channels;
        const std::size_t end =
            last ? total : std::min(total, static_cast<std::size_t>(seconds * m_sound->rate));
        // Continues from where the previous call stopped, so a time that is already covered feeds
        // nothing. Pieces of at most 1024 keep the encoder's buffer small, and draining after each
        // piece stops blocks from piling up.
        while (m_fed < end) {
            const std::size_t count = std::min<std::size_t>(end - m_fed, 1024);
            float** buffer = vorbis_analysis_buffer(&m_dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i) {
                for (std::size_t c = 0; c < channels; ++c) {
                    // The encoder wants one array per channel, so the interleaved input is split
                    // here.
                    buffer[c][i] = m_sound->samples[(m_fed + i) * channels + c];
                }
            }
            vorbis_analysis_wrote(&m_dsp, static_cast<int>(count));
            m_fed += count;
            Drain();
        }
        if (last) {
            // A count of zero tells Vorbis that the input has ended; the drain after it then
            // yields the final blocks, with the end-of-stream mark on the last packet. It must
            // happen once, after the last samples.
            vorbis_analysis_wrote(&m_dsp, 0);
            Drain();
        }
        // Forces out a partly filled page so that the sound lands in the file next to the video
        // just written, at the price of some page overhead.
        WritePages(m_stream, out, true);
    }

private:
    // Moves what is ready from the analysis buffer to the Ogg stream. Each block goes through the
    // bitrate manager, which is why vorbis_analysis gets no packet of its own; the packets are
    // collected from the manager instead.
    void Drain() {
        while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
            vorbis_analysis(&m_block, nullptr);
            vorbis_bitrate_addblock(&m_block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&m_dsp, &packet)) {
                ogg_stream_packetin(&m_stream, &packet);
            }
        }
    }

    vorbis_info m_info{};
    vorbis_comment m_comment{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    ogg_stream_state m_stream{};
    // Borrowed from the caller of Open, not owned.
    const MovieSound* m_sound = nullptr;
    // Samples per channel already handed to the encoder; it only grows and never passes the total.
    std::size_t m_fed = 0;
    bool m_open = false;
};

// White, yellow, cyan, green, magenta, red, blue, black. The first and last entries also serve as
// the 1 and 0 blocks of the number strip, so their places matter.
constexpr std::array<std::array<std::uint8_t, 3>, 8> kBars = {{{235, 235, 235},
                                                               {235, 235, 16},
                                                               {16, 235, 235},
                                                               {16, 235, 16},
                                                               {235, 16, 235},
                                                               {235, 16, 16},
                                                               {16, 16, 235},
                                                               {16, 16, 16}}};

} // namespace

// Takes full-range RGB. The luma weights add up to 219, so 255 white gives 16 + 219 = 235, and the
// chroma weights cancel for greys, which land on 128. The white bar, at 235, comes out as Y 218.
// Adding 0.5 before the cast rounds to the nearest value.
StudioYuv RgbToStudioYuv(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const double R = r / 255.0, G = g / 255.0, B = b / 255.0;
    const auto clampByte = [](double v) {
        return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
    };
    return {clampByte(16.0 + 65.481 * R + 128.553 * G + 24.966 * B),
            clampByte(128.0 - 37.797 * R - 74.203 * G + 112.0 * B),
            clampByte(128.0 + 112.0 * R - 93.786 * G - 18.214 * B)};
}

std::array<std::uint8_t, 3> MoviePatternRgb(std::uint32_t width, std::uint32_t height, std::uint32_t index,
                                            std::uint32_t x, std::uint32_t y) {
    // An eighth of the height rounded down to even, and at least 2: 1080 gives 135, then 134.
    // FillMoviePattern repeats this formula and the two must stay equal.
    const std::uint32_t strip = std::max<std::uint32_t>(2, (height / 8) & ~1u);
    if (y >= height - strip) {
        // At width 640 a block is 53 rounded down to 52 pixels, so the 12 bits take 624 and the
        // last 16 pixels fall past them and are black. Testing `bit` first also keeps the shift
        // below 32.
        const std::uint32_t block = std::max<std::uint32_t>(2, (width / kPatternNumberBits) & ~1u);
        const std::uint32_t bit = x / block;
        const bool one = bit < kPatternNumberBits && ((index >> bit) & 1u) != 0;
        return one ? kBars[0] : kBars[7];
    }
    const std::uint32_t bar = std::max<std::uint32_t>(2, (width / 8) & ~1u);
    // One bar width a second at 30 frames a second, in even steps.
    const std::uint32_t shift = (bar * index / 30) & ~1u;
    // Adding the shift moves the bars to the left. At width 640 a bar is 80 pixels: frame 1 shifts
    // by 2, frame 30 by 80, so x = 0 then shows the second bar. The modulo wraps the bars round.
    return kBars[((x + shift) / bar) % kBars.size()];
}

// Width and height must be even, since pixels are written in pairs across and rows in pairs down.
// `frame` must hold the full Y plane followed by the quarter-size U and V planes, with no gaps
// between rows.
void FillMoviePattern(std::uint32_t width, std::uint32_t height, std::uint32_t index, std::uint8_t* frame) {
    std::uint8_t* yPlane = frame;
    std::uint8_t* uPlane = frame + static_cast<std::size_t>(width) * height;
    std::uint8_t* vPlane = uPlane + static_cast<std::size_t>(width / 2) * (height / 2);
    // The pattern changes only across x, within the bars and within the strip: one row of each serves all.
    const std::uint32_t strip = std::max<std::uint32_t>(2, (height / 8) & ~1u);
    // First index: 0 for the bars, 1 for the number strip; second index: Y, U, V.
    std::vector<std::uint8_t> rows[2][3];
    for (std::uint32_t kind = 0; kind < 2; ++kind) {
        const std::uint32_t y = kind == 0 ? 0 : height - strip;
        rows[kind][0].resize(width);
        rows[kind][1].resize(width / 2);
        rows[kind][2].resize(width / 2);
        for (std::uint32_t x = 0; x < width; x += 2) {
            const auto rgb = MoviePatternRgb(width, height, index, x, y);
            const StudioYuv yuv = RgbToStudioYuv(rgb[0], rgb[1], rgb[2]);
            rows[kind][0][x] = yuv.y;
            rows[kind][0][x + 1] = yuv.y;
            rows[kind][1][x / 2] = yuv.u;
            rows[kind][2][x / 2] = yuv.v;
        }
    }
    // The strip height is even, so with an even height no pair of rows straddles its edge and one
    // chroma row fits both.
    for (std::uint32_t y = 0; y < height; y += 2) {
        const auto& row = rows[y >= height - strip ? 1 : 0];
        std::memcpy(yPlane + static_cast<std::size_t>(y) * width, row[0].data(), width);
        std::memcpy(yPlane + static_cast<std::size_t>(y + 1) * width, row[0].data(), width);
        std::memcpy(uPlane + static_cast<std::size_t>(y / 2) * (width / 2), row[1].data(), width / 2);
        std::memcpy(vPlane + static_cast<std::size_t>(y / 2) * (width / 2), row[2].data(), width / 2);
    }
}

// The count is cut to a whole number: half a second at 48000 gives 24000 samples. The phase is
// worked out afresh from `i` in double, so rounding errors do not build up along the tone.
std::vector<float> MovieTone(float seconds, std::int32_t rate, float hertz, float amplitude) {
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = amplitude *
                     static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * static_cast<double>(hertz) *
                                                 static_cast<double>(i) / rate));
    }
    return samples;
}

std::vector<std::uint8_t> WriteRawMovie(const MovieDesc& desc, const MovieFrameSource& frames) {
    ByteWriter out = Header(desc, MovieCodec::kRaw420);
    // One buffer is reused for the whole movie, so the source has to fill it completely; bytes it
    // leaves untouched would carry over from the frame before.
    std::vector<std::uint8_t> frame(platform::kit::MovieFrameBytes(desc.width, desc.height));
    for (std::uint32_t i = 0; i < desc.frameCount; ++i) {
        frames(i, frame.data());
        out.Bytes(frame.data(), frame.size());
    }
    return out.Take();
}

std::vector<std::uint8_t> WriteTheoraMovie(const MovieDesc& desc, const MovieFrameSource& frames,
                                           const MovieSound* sound) {
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16 x 16 macroblocks, so the frame is rounded up while the picture size
    // keeps the true one: 1080 rows become 1088.
    info.frame_width = (desc.width + 15) & ~15u;
    info.frame_height = (desc.height + 15) & ~15u;
    info.pic_width = desc.width;
    info.pic_height = desc.height;
    info.pic_x = 0;
    info.pic_y = 0;
    info.fps_numerator = desc.rateNumerator;
    info.fps_denominator = desc.rateDenominator;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // A target bitrate of zero makes the encoder work from `quality`.
    info.target_bitrate = 0;
    info.quality = desc.quality;
    // Sets how many granule position bits count the frames since the last keyframe; 6 bits allow
    // for a distance of up to 64.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    // The encoder keeps its own copy of the settings, so the info can go before the null test and
    // both outcomes release it.
    th_info_clear(&info);
    if (encoder == nullptr) {
        std::fprintf(stderr, "MovieWriter: the Theora encoder refused %u x %u\n", desc.width, desc.height);
        return {};
    }
    int speed = desc.speedLevel;
    // A negative level asks the encoder for its highest speed level, whose number depends on the
    // library.
    if (speed < 0) {
        th_encode_ctl(encoder, TH_ENCCTL_GET_SPLEVEL_MAX, &speed, sizeof(speed));
    }
    th_encode_ctl(encoder, TH_ENCCTL_SET_SPLEVEL, &speed, sizeof(speed));

    ByteWriter out = Header(desc, MovieCodec::kTheora);
    ogg_stream_state video;
    // The serials 1 and 2 have to differ, as they are what separates the two streams inside one
    // Ogg file.
    ogg_stream_init(&video, 1);
    CVorbisTrack audio;
    // An empty track or one with no channels gives a movie with video alone.
    const bool withSound = sound != nullptr && sound->channels > 0 && !sound->samples.empty();
    if (withSound && !audio.Open(*sound, 2)) {
        std::fprintf(stderr, "MovieWriter: the Vorbis encoder refused the sound track\n");
        ogg_stream_clear(&video);
        th_encode_free(encoder);
        return {};
    }

    // Both streams' first pages, then the rest of their headers.
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool firstPacket = true;
    // Ogg wants the opening page of each stream ahead of other pages, so the first Theora header
    // is flushed at once, with the first Vorbis one right behind it. The remaining Theora headers
    // gather in the stream until the flush after the loop.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&video, &packet);
        if (firstPacket) {
            WritePages(video, out, true);
            if (withSound) {
                audio.Headers(out, true);
            }
            firstPacket = false;
        }
    }
    th_comment_clear(&comment);
    // Flushing here ends the header page, so that the first frame's data starts on a fresh one, as
    // the Theora mapping requires.
    WritePages(video, out, true);
    if (withSound) {
        audio.Headers(out, false);
    }

    std::vector<std::uint8_t> frame(platform::kit::MovieFrameBytes(desc.width, desc.height));
    const std::uint32_t fw = (desc.width + 15) & ~15u;
    const std::uint32_t fh = (desc.height + 15) & ~15u;
    // Y, U and V share one block: for a 112 x 112 frame U starts at 12544, V at 15680, and the end
    // is 18816.
    std::vector<std::uint8_t> planes(static_cast<std::size_t>(fw) * fh * 3 / 2);
    th_ycbcr_buffer buffer;
    buffer[0] = {static_cast<int>(fw), static_cast<int>(fh), static_cast<int>(fw), planes.data()};
    buffer[1] = {static_cast<int>(fw / 2), static_cast<int>(fh / 2), static_cast<int>(fw / 2),
                 planes.data() + static_cast<std::size_t>(fw) * fh};
    buffer[2] = {static_cast<int>(fw / 2), static_cast<int>(fh / 2), static_cast<int>(fw / 2),
                 planes.data() + static_cast<std::size_t>(fw) * fh * 5 / 4};
    for (std::uint32_t i = 0; i < desc.frameCount; ++i) {
        frames(i, frame.data());
        // The picture at the top left; the padding repeats its last column and row.
        const std::uint8_t* source = frame.data();
        for (int p = 0; p < 3; ++p) {
            const std::uint32_t w = p == 0 ? desc.width : desc.width / 2;
            const std::uint32_t h = p == 0 ? desc.height : desc.height / 2;
            th_img_plane& plane = buffer[p];
            for (int row = 0; row < plane.height; ++row) {
                std::uint8_t* line = plane.data + static_cast<std::size_t>(row) * plane.stride;
                // Rows below the picture read its last row again. Repeating the edge avoids a hard
                // step inside the border blocks, which would cost bits and bleed into the picture.
                const std::uint32_t from = std::min<std::uint32_t>(static_cast<std::uint32_t>(row), h - 1);
                std::memcpy(line, source + static_cast<std::size_t>(from) * w, w);
                std::memset(line + w, line[w - 1], static_cast<std::size_t>(plane.width) - w);
            }
            // The source planes are packed at picture size, so the step uses `w` and `h`, not the
            // padded plane.
            source += static_cast<std::size_t>(w) * h;
        }
        if (th_encode_ycbcr_in(encoder, buffer) != 0) {
            std::fprintf(stderr, "MovieWriter: the Theora encoder refused frame %u\n", i);
            ogg_stream_clear(&video);
            th_encode_free(encoder);
            return {};
        }
        // The flag on the final frame makes the encoder mark its last packet as the end of the
        // stream.
        const bool last = i + 1 == desc.frameCount;
        while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) {
            ogg_stream_packetin(&video, &packet);
        }
        WritePages(video, out, true);
        if (withSound) {
            // The sound runs a quarter second ahead of the picture in the file, so that a player decoding
            // only a few frames ahead still has the sound a mixer asks for.
            audio.FeedTo(static_cast<double>(i + 1) * desc.rateDenominator / desc.rateNumerator + 0.25, last,
                         out);
        }
    }
    ogg_stream_clear(&video);
    th_encode_free(encoder);
    return out.Take();
}

} // namespace datakit
