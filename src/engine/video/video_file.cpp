/*
 * Decodes MP4 files through FFmpeg. A Track reads one stream and drives its decoder: Next asks for
 * a frame and calls Feed whenever the decoder wants more data. VideoFile keeps a video Track in
 * its State, with the scaler that turns frames into pictures, while ReadSound opens a separate
 * Track and drains it at once. The reading position is kept between calls, so NextFrame goes on
 * where the last call ended until Rewind.
 */
#include "engine/video/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/core/error.h"
#include "engine/core/scope_exit.h"

namespace noxa {
namespace {

// FFmpeg's release functions take the address of a pointer and null it. Here that is the deleter's
// own parameter, so the copy is cleared and nothing else.
template <class T, void (*Release)(T**)>
struct Releaser {
    void operator()(T* object) const { Release(&object); }
};

template <class T, void (*Release)(T**)>
using Owned = std::unique_ptr<T, Releaser<T, Release>>;

// FFmpeg reports failure as a negative number; any other result is passed through, so a call can
// be wrapped in place.
int Check(int result) {
    if (result >= 0) return result;
    char reason[AV_ERROR_MAX_STRING_SIZE];
    av_strerror(result, reason, sizeof reason);
    throw Error(reason);
}

/// The first track of one kind in a file, with its decoder.
class Track {
public:
    Track(const std::string& path, AVMediaType kind) {
        // The log level belongs to the whole process, and tracks may be made on several threads at
        // once, so it is set a single time.
        static std::once_flag silenced;
        std::call_once(silenced, [] { av_log_set_level(AV_LOG_QUIET); });

        // With the protocol and the format fixed, neither the path nor the content can make it open anything else.
        AVFormatContext* file = nullptr;
        Check(avformat_open_input(&file, ("file:" + path).c_str(), av_find_input_format("mp4"), nullptr));
        // A failed avformat_open_input frees the context itself, so ownership is taken only after
        // it has succeeded.
        m_File.reset(file);
        Check(avformat_find_stream_info(file, nullptr));
        for (AVStream* stream : std::span(file->streams, file->nb_streams)) {
            if (!m_Stream && stream->codecpar->codec_type == kind) {
                m_Stream = stream;
            } else {
                stream->discard = AVDISCARD_ALL;
            }
        }
        // Without such a track the decoder stays null, so ask Exists before using the other
        // methods.
        if (m_Stream) OpenDecoder();
    }

    bool Exists() const { return m_Stream != nullptr; }
    // An unknown duration is AV_NOPTS_VALUE, a huge negative number, and so becomes 0.
    double Length() const { return Seconds(std::max<int64_t>(m_Stream->duration, 0)); }
    double FrameLength() const { return m_Stream->avg_frame_rate.num > 0 ? 1 / av_q2d(m_Stream->avg_frame_rate) : 0; }
    // Counted from the start of the stream: with a time base of 1/12800 and a start of 1024,
    // timestamp 1536 is 512 ticks, or 0.04 seconds.
    double TimeOf(const AVFrame& frame) const {
        return frame.best_effort_timestamp == AV_NOPTS_VALUE ? 0 : Seconds(frame.best_effort_timestamp - Start());
    }

    /// Null at the end. The frame is good until the next call.
    const AVFrame* Next() {
        // The decoder may need several packets before it yields a frame, and one packet may yield
        // several, so it is asked first and fed only on EAGAIN.
        for (;;) {
            const int result = avcodec_receive_frame(m_Decoder.get(), m_Frame.get());
            if (result == AVERROR_EOF) return nullptr;
            if (result == 0) return m_Frame.get();
            if (result != AVERROR(EAGAIN)) Check(result);
            Feed();
        }
    }

    void Rewind() {
        Check(av_seek_frame(m_File.get(), m_Stream->index, Start(), AVSEEK_FLAG_BACKWARD));
        // Drops frames buffered before the seek, and ends the drained state in which the decoder
        // takes no more packets after the end of the file.
        avcodec_flush_buffers(m_Decoder.get());
    }

private:
    int64_t Start() const { return m_Stream->start_time == AV_NOPTS_VALUE ? 0 : m_Stream->start_time; }
    double Seconds(int64_t ticks) const { return ticks * av_q2d(m_Stream->time_base); }

    void OpenDecoder() {
        // The library takes a file that was cut off for one that ends early.
        if (const int count = avformat_index_get_entries_count(m_Stream); count > 0) {
            // If the last indexed sample starts at byte 9000 and has 500 bytes, a file of 9200
            // bytes is refused.
            const AVIndexEntry& last = *avformat_index_get_entry(m_Stream, count - 1);
            if (last.pos + last.size > avio_size(m_File->pb)) throw Error("The file is incomplete");
        }
        const AVCodec* codec = avcodec_find_decoder(m_Stream->codecpar->codec_id);
        if (!codec) throw Error("There is no decoder for its format");
        m_Decoder.reset(avcodec_alloc_context3(codec));
        Check(avcodec_parameters_to_context(m_Decoder.get(), m_Stream->codecpar));
        m_Decoder->pkt_timebase = m_Stream->time_base;
        Check(avcodec_open2(m_Decoder.get(), codec, nullptr));
    }

    void Feed() {
        const int result = av_read_frame(m_File.get(), m_Packet.get());
        // Releases the packet on every way out, also when a check below throws.
        const ScopeExit release([this] { av_packet_unref(m_Packet.get()); });
        if (result == AVERROR_EOF) {
            // A null packet starts draining: the decoder gives out the frames it still holds, then
            // reports the end to Next.
            Check(avcodec_send_packet(m_Decoder.get(), nullptr));
        } else if (Check(result); m_Packet->stream_index == m_Stream->index) {
            Check(avcodec_send_packet(m_Decoder.get(), m_Packet.get()));
        }
    }

    Owned<AVFormatContext, avformat_close_input> m_File;
    // Points into m_File, which owns it.
    AVStream* m_Stream = nullptr;
    Owned<AVCodecContext, avcodec_free_context> m_Decoder;
    Owned<AVPacket, av_packet_free> m_Packet{av_packet_alloc()};
    Owned<AVFrame, av_frame_free> m_Frame{av_frame_alloc()};
};

}  // namespace

struct VideoFile::State {
    explicit State(const std::string& path) : track(path, AVMEDIA_TYPE_VIDEO) {}
    ~State() { sws_freeContext(converter); }

    Picture Convert(const AVFrame& frame) {
        Picture picture(frame.width, frame.height);
        // Reuses the scaler while size and format stay the same; otherwise the old one is freed
        // and replaced, so the result must be stored back.
        converter =
            sws_getCachedContext(converter, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                 frame.width, frame.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!converter) throw Error("Its pixel format is not supported");
        const int* colors = sws_getCoefficients(frame.colorspace);
        // Source and result share one set of coefficients. The source range follows the frame, the
        // result is full range, and 1 << 16 is a factor of 1 in fixed point for contrast and
        // saturation.
        sws_setColorspaceDetails(converter, colors, frame.color_range == AVCOL_RANGE_JPEG, colors, 1, 0, 1 << 16,
                                 1 << 16);

        // The converter writes whole blocks of pixels, so its rows are wider than the picture's.
        const int rowPixels = FFALIGN(frame.width, 64);
        // A width of 100 gives rows of 128 pixels, or 512 bytes; the extra row gives the last one
        // room too.
        padded.resize(size_t(rowPixels) * (frame.height + 1));
        uint8_t* const planes[4] = {reinterpret_cast<uint8_t*>(padded.data())};
        const int strides[4] = {rowPixels * 4};
        Check(sws_scale(converter, frame.data, frame.linesize, 0, frame.height, planes, strides));
        for (int row = 0; row < frame.height; ++row) {
            // FFmpeg's first row is the top one, but the picture takes it last: at height 720, row
            // 0 goes to 719.
            std::copy_n(&padded[size_t(row) * rowPixels], frame.width, &picture.At(0, frame.height - 1 - row));
        }
        return picture;
    }

    Track track;
    SwsContext* converter = nullptr;
    std::vector<Color32> padded;
};

Sound VideoFile::ReadSound(const std::string& path, const CancelToken& cancel) {
    Track track(path, AVMEDIA_TYPE_AUDIO);
    Sound sound{.channels = 2};
    if (!track.Exists()) return sound;

    const Owned<SwrContext, swr_free> converter(swr_alloc());
    const Owned<AVFrame, av_frame_free> converted(av_frame_alloc());
    while (const AVFrame* frame = track.Next()) {
        ThrowIfCancelled(cancel);
        // Clears the previous block, so the wanted layout, format and rate are set anew and the
        // converter allocates a fresh buffer. The first call also configures the converter from
        // its frame.
        av_frame_unref(converted.get());
        av_channel_layout_default(&converted->ch_layout, 2);
        converted->format = AV_SAMPLE_FMT_S16;
        converted->sample_rate = sound.frequency = frame->sample_rate;
        Check(swr_convert_frame(converter.get(), converted.get(), frame));
        const auto* samples = reinterpret_cast<const int16_t*>(converted->data[0]);
        // Both channels are interleaved in one plane and nb_samples counts each once, so 1024
        // samples are 2048 values.
        sound.samples.insert(sound.samples.end(), samples, samples + converted->nb_samples * 2);
    }
    return sound;
}

VideoFile::VideoFile(const std::string& path) : m_State(std::make_unique<State>(path)) {
    if (!m_State->track.Exists()) throw Error("It has no video track");
}

// Defined here because State is incomplete in the header.
VideoFile::~VideoFile() = default;

double VideoFile::Length() const {
    return m_State->track.Length();
}

// At 25 pictures a second and a length of 10, `now` is held to 9.98. The picture at 9.92 ends at
// 9.96 and is passed over; the one at 9.96 ends at 10 and is returned.
std::optional<VideoFile::Frame> VideoFile::NextFrame(double now) {
    Track& track = m_State->track;
    // The last picture stays up when the video ends, so it is never passed over.
    now = std::min(now, Length() - track.FrameLength() / 2);
    while (const AVFrame* frame = track.Next()) {
        const double time = track.TimeOf(*frame);
        // Pictures passed over are decoded, since later ones may build on them, but are spared the
        // conversion.
        if (time + track.FrameLength() >= now) return Frame{m_State->Convert(*frame), time};
    }
    return std::nullopt;
}

void VideoFile::Rewind() {
    m_State->track.Rewind();
}

}  // namespace noxa
