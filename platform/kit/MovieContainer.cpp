/*
 * Reads a movie from a file or a memory block: checks the fixed header, then yields its frames one
 * by one as packed planes, either raw or decoded from a Theora stream in an Ogg container. Open
 * must succeed first, since it fills the header and sets up the decoders the frame calls rely on.
 * DecodeNext then pulls video packets, and the pages read for them also carry the Vorbis sound,
 * which goes to the audio sink on the way. A failure is latched and stops decoding until Open runs
 * again, directly or through Rewind.
 */
#include "platform/kit/MovieContainer.h"

#include "platform/os/DebugLog.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <cstring>

namespace platform::kit {

namespace {

// Takes ownership of an open file and closes it on destruction, so the pointer must not be null;
// OpenMovieFile checks that first. A read error looks the same as the end of the file: a short
// count.
class CFileStream : public CMovieStream {
public:
    explicit CFileStream(std::FILE* file) : m_file(file) {}
    ~CFileStream() override { std::fclose(m_file); }
    std::size_t Read(void* buffer, std::size_t size) override { return std::fread(buffer, 1, size, m_file); }
    bool Rewind() override { return std::fseek(m_file, 0, SEEK_SET) == 0; }

private:
    std::FILE* m_file;
};

// Reads from the caller's block without copying it, so the block must outlive the stream.
class CMemoryStream : public CMovieStream {
public:
    CMemoryStream(const void* data, std::size_t size)
        : m_data(static_cast<const std::uint8_t*>(data)), m_size(size) {}
    std::size_t Read(void* buffer, std::size_t size) override {
        // m_offset never passes m_size, so the subtraction cannot wrap. With 10 bytes and the
        // offset at 8, a request for 4 gives 2, and the next gives 0.
        const std::size_t count = std::min(size, m_size - m_offset);
        // memcpy must not be given a null pointer even for 0 bytes, which an empty block could
        // have.
        if (count > 0) {
            std::memcpy(buffer, m_data + m_offset, count);
        }
        m_offset += count;
        return count;
    }
    bool Rewind() override {
        m_offset = 0;
        return true;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

constexpr std::size_t kReadChunk = 8192;

} // namespace

// Reports the first fault found and skips the later tests. Sides must be even because the two
// chroma planes have half the width and height: a width of 641 would have no exact chroma row.
bool CheckMovieHeader(const MovieFileHeader& header, const char* name) {
    const char* fault = nullptr;
    if (std::memcmp(header.magic, kMovieMagic, 4) != 0) {
        fault = "magic";
    } else if (header.version != kMovieVersion) {
        fault = "version";
    } else if (header.codec != static_cast<std::uint16_t>(MovieCodec::kRaw420) &&
               header.codec != static_cast<std::uint16_t>(MovieCodec::kTheora)) {
        fault = "codec";
    } else if (header.width == 0 || header.width > kMovieMaxSide || header.width % 2 != 0) {
        fault = "width";
    } else if (header.height == 0 || header.height > kMovieMaxSide || header.height % 2 != 0) {
        fault = "height";
    } else if (header.frameCount == 0) {
        fault = "frame count";
    } else if (header.rateNumerator == 0 || header.rateDenominator == 0) {
        fault = "time unit";
    }
    if (fault != nullptr) {
        platform::os::DebugPrint("MovieSource: %s: bad %s in the header\n", name, fault);
        return false;
    }
    return true;
}

std::unique_ptr<CMovieStream> OpenMovieFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    return std::make_unique<CFileStream>(file);
}

std::unique_ptr<CMovieStream> OpenMovieMemory(const void* data, std::size_t size) {
    return std::make_unique<CMemoryStream>(data, size);
}

// The Ogg demuxer and both decoders.
struct CMovieSource::Theora {
    ogg_sync_state sync{};
    ogg_stream_state video{};
    ogg_stream_state audio{};
    th_info info{};
    th_comment comment{};
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    vorbis_info audioInfo{};
    vorbis_comment audioComment{};
    vorbis_dsp_state audioDsp{};
    vorbis_block audioBlock{};
    // Also tells whether `video` holds a live stream: ReadPage compares serial numbers, and the
    // destructor clears the stream, only when this is above 0. audioHeaders does the same for
    // `audio`.
    int videoHeaders = 0; // 0 no stream, 1..3 headers read
    int audioHeaders = 0;
    // Set once both audioDsp and audioBlock are initialized, so the destructor clears them only
    // then, and ReadPage leaves sound packets queued until then.
    bool audioDecoding = false;
    bool ended = false; // the stream has no more bytes

    Theora() {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
        vorbis_info_init(&audioInfo);
        vorbis_comment_init(&audioComment);
    }
    // Runs after a partly finished OpenTheora too, so each optional part is guarded; th_setup_free
    // accepts null. The Vorbis block goes before the DSP state it refers to, and the info after
    // both, because the DSP state points to it.
    ~Theora() {
        if (decoder != nullptr) {
            th_decode_free(decoder);
        }
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (videoHeaders > 0) {
            ogg_stream_clear(&video);
        }
        if (audioDecoding) {
            vorbis_block_clear(&audioBlock);
            vorbis_dsp_clear(&audioDsp);
        }
        if (audioHeaders > 0) {
            ogg_stream_clear(&audio);
        }
        vorbis_comment_clear(&audioComment);
        vorbis_info_clear(&audioInfo);
        ogg_sync_clear(&sync);
    }
};

CMovieSource::CMovieSource() = default;
// Defined here because destroying m_theora needs the complete Theora type.
CMovieSource::~CMovieSource() = default;

// Logs the first failure only and returns false, so callers can write `return Fail(...)`. The
// frame number printed is the one being decoded, as m_nextFrame advances only after success.
bool CMovieSource::Fail(const char* what) {
    if (!m_failed) {
        platform::os::DebugPrint("MovieSource: %s: %s at frame %u\n", m_name, what, m_nextFrame);
    }
    m_failed = true;
    return false;
}

// Starts from scratch: drops the old decoders, the frame position and the failure flag, but leaves
// the audio sink as it is. On success the stream stands just behind the header, where the raw
// frames or the first Ogg page begin.
bool CMovieSource::Open(std::unique_ptr<CMovieStream> stream, const char* name) {
    std::snprintf(m_name, sizeof(m_name), "%s", name != nullptr ? name : "(memory)");
    m_stream = std::move(stream);
    m_theora.reset();
    m_nextFrame = 0;
    m_failed = false;
    if (m_stream == nullptr) {
        return Fail("cannot open the file");
    }
    if (m_stream->Read(&m_header, sizeof(m_header)) != sizeof(m_header)) {
        return Fail("header cut short");
    }
    // CheckMovieHeader has already logged the fault, so the flag is set directly instead of
    // through Fail, which would log a second line.
    if (!CheckMovieHeader(m_header, m_name)) {
        m_failed = true;
        return false;
    }
    if (m_header.codec == static_cast<std::uint16_t>(MovieCodec::kTheora)) {
        return OpenTheora();
    }
    return true;
}

bool CMovieSource::HasAudio() const {
    return m_theora != nullptr && m_theora->audioDecoding;
}
std::int32_t CMovieSource::AudioChannels() const {
    return HasAudio() ? m_theora->audioInfo.channels : 0;
}
std::int32_t CMovieSource::AudioRate() const {
    return HasAudio() ? static_cast<std::int32_t>(m_theora->audioInfo.rate) : 0;
}

// Reads the next page into the stream it belongs to; false at the end of the bytes or on a corrupt page.
bool CMovieSource::ReadPage() {
    Theora& t = *m_theora;
    ogg_page page;
    for (;;) {
        // The page points into the sync buffer and is valid only until the next sync call;
        // ogg_stream_pagein copies what it needs.
        const int result = ogg_sync_pageout(&t.sync, &page);
        if (result < 0) {
            return Fail("corrupt Ogg page");
        }
        if (result > 0) {
            break;
        }
        char* buffer = ogg_sync_buffer(&t.sync, kReadChunk);
        const std::size_t read = m_stream->Read(buffer, kReadChunk);
        if (read == 0) {
            t.ended = true;
            return false;
        }
        ogg_sync_wrote(&t.sync, static_cast<long>(read));
    }
    if (t.videoHeaders > 0 && ogg_page_serialno(&page) == t.video.serialno) {
        ogg_stream_pagein(&t.video, &page);
    } else if (t.audioHeaders > 0 && ogg_page_serialno(&page) == t.audio.serialno) {
        ogg_stream_pagein(&t.audio, &page);
        ogg_packet packet;
        int result = 0;
        // Header packets stay queued for OpenTheora; data packets are decoded or dropped at once.
        while (t.audioDecoding && (result = ogg_stream_packetout(&t.audio, &packet)) != 0) {
            if (result < 0) {
                return Fail("gap in the sound track");
            }
            // Without a sink the packet is taken off the queue but not synthesized, which saves
            // the decoding work.
            if (m_audioSink == nullptr) {
                continue;
            }
            if (vorbis_synthesis(&t.audioBlock, &packet) != 0) {
                return Fail("corrupt Vorbis packet");
            }
            vorbis_synthesis_blockin(&t.audioDsp, &t.audioBlock);
            float** pcm = nullptr;
            int frames = 0;
            // One packet may yield no samples, as the first one does, because Vorbis blocks
            // overlap. vorbis_synthesis_read marks the samples as consumed; without it the same
            // ones would be returned forever. The pcm pointers belong to the decoder, so the sink
            // must use or copy them during the call.
            while ((frames = vorbis_synthesis_pcmout(&t.audioDsp, &pcm)) > 0) {
                m_audioSink->OnAudioSamples(pcm, t.audioInfo.channels, frames);
                vorbis_synthesis_read(&t.audioDsp, frames);
            }
        }
    }
    return true;
}

// Works in three steps: find the streams from their first pages, collect three header packets for
// each, then check the picture layout and create the decoders. The first Theora and the first
// Vorbis stream are used; others are ignored.
bool CMovieSource::OpenTheora() {
    m_theora = std::make_unique<Theora>();
    Theora& t = *m_theora;
    // The first pages start the logical streams; the first that is not such a page ends the list.
    ogg_page page;
    bool streamsKnown = false;
    while (!streamsKnown) {
        // Pages are pulled here rather than by ReadPage, which would drop them while no serial
        // number is known.
        const int result = ogg_sync_pageout(&t.sync, &page);
        if (result < 0) {
            return Fail("corrupt Ogg page");
        }
        if (result == 0) {
            char* buffer = ogg_sync_buffer(&t.sync, kReadChunk);
            const std::size_t read = m_stream->Read(buffer, kReadChunk);
            if (read == 0) {
                return Fail("stream ends in its headers");
            }
            ogg_sync_wrote(&t.sync, static_cast<long>(read));
            continue;
        }
        if (!ogg_page_bos(&page)) {
            // This page has already left the sync layer, so it must be queued now or its header
            // packets would be lost.
            if (t.videoHeaders > 0 && ogg_page_serialno(&page) == t.video.serialno) {
                ogg_stream_pagein(&t.video, &page);
            } else if (t.audioHeaders > 0 && ogg_page_serialno(&page) == t.audio.serialno) {
                ogg_stream_pagein(&t.audio, &page);
            }
            streamsKnown = true;
            break;
        }
        ogg_stream_state test;
        ogg_stream_init(&test, ogg_page_serialno(&page));
        ogg_stream_pagein(&test, &page);
        ogg_packet packet;
        if (ogg_stream_packetout(&test, &packet) != 1) {
            ogg_stream_clear(&test);
            return Fail("corrupt first Ogg packet");
        }
        if (t.videoHeaders == 0 && th_decode_headerin(&t.info, &t.comment, &t.setup, &packet) > 0) {
            // The struct copy hands over the buffers inside `test`, so it must not be cleared
            // here; the destructor frees them through t.video.
            t.video = test;
            t.videoHeaders = 1;
        } else if (t.audioHeaders == 0 &&
                   vorbis_synthesis_headerin(&t.audioInfo, &t.audioComment, &packet) == 0) {
            t.audio = test;
            t.audioHeaders = 1;
        } else {
            ogg_stream_clear(&test);
        }
    }
    if (t.videoHeaders == 0) {
        return Fail("no Theora stream");
    }
    // The remaining header packets of both streams.
    while (t.videoHeaders < 3 || (t.audioHeaders > 0 && t.audioHeaders < 3)) {
        bool progressed = false;
        ogg_packet packet;
        int result = 0;
        while (t.videoHeaders < 3 && (result = ogg_stream_packetpeek(&t.video, &packet)) != 0) {
            if (result < 0) {
                return Fail("gap in the video headers");
            }
            const int header = th_decode_headerin(&t.info, &t.comment, &t.setup, &packet);
            if (header < 0) {
                return Fail("corrupt Theora header");
            }
            // Zero means the packet is already picture data, so the stream went on without all its
            // headers.
            if (header == 0) {
                return Fail("Theora headers incomplete");
            }
            ogg_stream_packetout(&t.video, &packet);
            ++t.videoHeaders;
            progressed = true;
        }
        while (t.audioHeaders > 0 && t.audioHeaders < 3 &&
               (result = ogg_stream_packetout(&t.audio, &packet)) != 0) {
            if (result < 0 || vorbis_synthesis_headerin(&t.audioInfo, &t.audioComment, &packet) != 0) {
                return Fail("corrupt Vorbis header");
            }
            ++t.audioHeaders;
            progressed = true;
        }
        if (t.videoHeaders >= 3 && (t.audioHeaders == 0 || t.audioHeaders >= 3)) {
            break;
        }
        // Another page is read only when neither queue moved. ReadPage has already reported a
        // corrupt page; a plain end of bytes is reported here.
        if (!progressed && !ReadPage()) {
            return m_failed ? false : Fail("stream ends in its headers");
        }
    }
    if (t.info.pixel_fmt != TH_PF_420) {
        return Fail("Theora pixel format is not 4:2:0");
    }
    // DecodeTheora halves the offsets for chroma, so they must be even: 3 would become 1 and shift
    // the colour. The picture must also lie inside the coded frame, or the row copies would read
    // past the planes.
    if (t.info.pic_width != m_header.width || t.info.pic_height != m_header.height || t.info.pic_x % 2 != 0 ||
        t.info.pic_y % 2 != 0 || t.info.pic_x + t.info.pic_width > t.info.frame_width ||
        t.info.pic_y + t.info.pic_height > t.info.frame_height) {
        return Fail("Theora picture does not match the header");
    }
    // The coded frame only pads the picture (offsets below 256): a larger one would only cost memory.
    if (t.info.frame_width > m_header.width + 256 || t.info.frame_height > m_header.height + 256) {
        return Fail("Theora frame far larger than its picture");
    }
    t.decoder = th_decode_alloc(&t.info, t.setup);
    if (t.decoder == nullptr) {
        return Fail("Theora decoder refused its set-up");
    }
    if (t.audioHeaders >= 3) {
        if (t.audioInfo.channels < 1 || t.audioInfo.channels > 8 ||
            vorbis_synthesis_init(&t.audioDsp, &t.audioInfo) != 0) {
            return Fail("Vorbis set-up refused");
        }
        vorbis_block_init(&t.audioDsp, &t.audioBlock);
        t.audioDecoding = true;
    }
    return true;
}

// Takes one video packet, reading pages until one is complete, and writes the picture as tightly
// packed Y, Cb and Cr planes. For 640 x 360 that is 230400 + 57600 + 57600 = 345600 bytes, which
// `frame` must hold.
bool CMovieSource::DecodeTheora(std::uint8_t* frame) {
    Theora& t = *m_theora;
    ogg_packet packet;
    for (;;) {
        const int result = ogg_stream_packetout(&t.video, &packet);
        if (result < 0) {
            return Fail("gap in the video stream");
        }
        if (result > 0) {
            break;
        }
        if (!ReadPage()) {
            return m_failed ? false : Fail("stream ends early");
        }
    }
    ogg_int64_t granule = 0;
    const int decoded = th_decode_packetin(t.decoder, &packet, &granule);
    // A positive result is no error: it marks a repeated frame, and the decoder then still gives
    // out the previous picture.
    if (decoded < 0) {
        return Fail("corrupt Theora packet");
    }
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(t.decoder, planes) != 0) {
        return Fail("Theora frame unavailable");
    }
    const std::uint32_t width = m_header.width;
    const std::uint32_t height = m_header.height;
    std::uint8_t* out = frame;
    for (int plane = 0; plane < 3; ++plane) {
        const std::uint32_t shift = plane == 0 ? 0 : 1;
        const std::uint32_t w = width >> shift;
        const std::uint32_t h = height >> shift;
        const std::uint32_t x = t.info.pic_x >> shift;
        const std::uint32_t y = t.info.pic_y >> shift;
        const th_img_plane& source = planes[plane];
        for (std::uint32_t row = 0; row < h; ++row) {
            // Signed arithmetic, so that a negative stride would still step correctly. With pic_y
            // at 4, luma starts at row 4 and chroma at row 2.
            const std::ptrdiff_t offset =
                static_cast<std::ptrdiff_t>(y + row) * source.stride + static_cast<std::ptrdiff_t>(x);
            std::memcpy(out, source.data + offset, w);
            out += w;
        }
    }
    return true;
}

// Returns false both at the end and after a failure, but the end sets no failure and logs nothing.
// After a failure, `frame` may be partly written.
bool CMovieSource::DecodeNext(std::uint8_t* frame) {
    if (m_failed || IsAtEnd()) {
        return false;
    }
    if (m_theora != nullptr) {
        if (!DecodeTheora(frame)) {
            return false;
        }
    } else {
        const std::size_t bytes = MovieFrameBytes(m_header.width, m_header.height);
        if (m_stream->Read(frame, bytes) != bytes) {
            return Fail("raw frame cut short");
        }
    }
    ++m_nextFrame;
    return true;
}

// Reaches `frame` by decoding, since Theora frames build on earlier ones; `scratch` must hold a
// whole frame and is overwritten each time. From position 10, a request for 12 decodes 10 and 11;
// a request for 4 rewinds and decodes 0 to 3. The next DecodeNext then gives `frame` itself. Sound
// met on the way still goes to the sink if one is set.
bool CMovieSource::SkipTo(std::uint32_t frame, std::uint8_t* scratch) {
    if (frame < m_nextFrame && !Rewind()) {
        return false;
    }
    while (m_nextFrame < frame) {
        if (!DecodeNext(scratch)) {
            return false;
        }
    }
    return true;
}

// Reopens the same stream, so the header is read and checked again, new decoders are built and an
// earlier failure is cleared.
bool CMovieSource::Rewind() {
    if (m_stream == nullptr || !m_stream->Rewind()) {
        return Fail("cannot rewind");
    }
    std::unique_ptr<CMovieStream> stream = std::move(m_stream);
    // Open prints the name into m_name, so passing m_name itself would make source and destination
    // overlap, which snprintf does not allow.
    char name[sizeof(m_name)];
    std::memcpy(name, m_name, sizeof(name));
    return Open(std::move(stream), name);
}

} // namespace platform::kit
