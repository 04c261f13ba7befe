#pragma once
// The movie kit's container: a 32-byte header, then either raw 4:2:0 frames or an Ogg stream with
// Theora video and an optional Vorbis sound track. CMovieSource reads it front to back from a stream
// (a file is never read whole) and decodes one frame at a time into a packed 4:2:0 buffer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace platform::kit {

inline constexpr char kMovieMagic[4] = {'V', 'M', 'O', 'V'};
inline constexpr std::uint16_t kMovieVersion = 1;
inline constexpr std::uint32_t kMovieMaxSide = 4096;

enum class MovieCodec : std::uint16_t { kRaw420 = 0, kTheora = 1 };

// On-disk header, little-endian.
struct MovieFileHeader {
    char magic[4];
    std::uint16_t version;
    std::uint16_t codec;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t frameCount;
    std::uint32_t rateNumerator; // frames per second = numerator / denominator
    std::uint32_t rateDenominator;
    std::uint8_t alpha;
    std::uint8_t reserved[3];
};
static_assert(sizeof(MovieFileHeader) == 32);
static_assert(offsetof(MovieFileHeader, width) == 8);
static_assert(offsetof(MovieFileHeader, frameCount) == 16);
static_assert(offsetof(MovieFileHeader, alpha) == 28);

// Bytes of one packed 4:2:0 frame: Y (width x height), then U and V (width/2 x height/2).
inline std::size_t MovieFrameBytes(std::uint32_t width, std::uint32_t height) {
    return static_cast<std::size_t>(width) * height + 2 * static_cast<std::size_t>(width / 2) * (height / 2);
}

// False, with one debug-log line naming `name` and the field, when the header is not one we play.
bool CheckMovieHeader(const MovieFileHeader& header, const char* name);

// Where the bytes come from: a file or memory (tests, fuzzing).
class CMovieStream {
public:
    virtual ~CMovieStream() = default;
    // Bytes read, 0 at the end.
    virtual std::size_t Read(void* buffer, std::size_t size) = 0;
    virtual bool Rewind() = 0;
};

// Owns: null when the file cannot be opened.
std::unique_ptr<CMovieStream> OpenMovieFile(const char* path);
// Borrows: `data` stays alive as long as the stream.
std::unique_ptr<CMovieStream> OpenMovieMemory(const void* data, std::size_t size);

// Interleaved float samples of the sound track, pushed as the stream is read.
class CMovieAudioSink {
public:
    virtual ~CMovieAudioSink() = default;
    virtual void OnAudioSamples(const float* const* planes, std::int32_t channels, std::int32_t frames) = 0;
};

class CMovieSource {
public:
    CMovieSource();
    ~CMovieSource();
    CMovieSource(const CMovieSource&) = delete;
    CMovieSource& operator=(const CMovieSource&) = delete;

    // Reads and checks the header and the codec's set-up. False, with one debug-log line, on bad input.
    bool Open(std::unique_ptr<CMovieStream> stream, const char* name);
    const MovieFileHeader& Header() const { return m_header; }
    bool HasAudio() const;
    std::int32_t AudioChannels() const;
    std::int32_t AudioRate() const;
    // Borrows: the sink gets the sound track's samples while frames are decoded (null: skipped).
    void SetAudioSink(CMovieAudioSink* sink) { m_audioSink = sink; }

    // Decodes the next frame into `frame` (MovieFrameBytes). False at the end (IsAtEnd) or on bad
    // data (IsFailed, with one debug-log line).
    bool DecodeNext(std::uint8_t* frame);
    // Decodes and drops frames (into `scratch`, MovieFrameBytes) until `frame` is next; false when the
    // stream fails or ends first.
    bool SkipTo(std::uint32_t frame, std::uint8_t* scratch);
    // Back to the first frame (reopens the codec).
    bool Rewind();

    std::uint32_t NextFrame() const { return m_nextFrame; }
    bool IsAtEnd() const { return m_nextFrame >= m_header.frameCount; }
    bool IsFailed() const { return m_failed; }

private:
    struct Theora;
    bool Fail(const char* what);
    bool OpenTheora();
    bool DecodeTheora(std::uint8_t* frame);
    bool ReadPage();
    void CloseTheora();

    std::unique_ptr<CMovieStream> m_stream;
    std::unique_ptr<Theora> m_theora;
    MovieFileHeader m_header{};
    CMovieAudioSink* m_audioSink = nullptr;
    char m_name[160] = {};
    std::uint32_t m_nextFrame = 0;
    bool m_failed = false;
};

} // namespace platform::kit
