/*
 * Turns the sound track of a movie into one interleaved float clip in a single blocking call. The
 * shared FFmpeg helpers open the file and its decoder; a loop then pulls frames from the decoder,
 * converts them and appends them to one growing sample buffer, feeding in packets when the decoder
 * wants more. The loop ends at the end of the file, at the length limit, on cancel or on an error.
 * Only the finished buffer becomes a clip.
 */
#include "engine/media/audio_track.h"

#include <algorithm>
#include <vector>

#include "engine/media/ffmpeg_common.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace eng {

using namespace media;

namespace {

struct ResamplerFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

constexpr int kMinRate = 8000, kMaxRate = 192000; // Hz

ClipRef failWith(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return nullptr;
}

} // namespace

ClipRef decodeMovieAudio(const std::string& path, std::string* error, const std::atomic<bool>* cancel,
                         double maxSeconds) {
    std::string why;
    FormatPtr format = openLocalMovie(path, why);
    if (!format) return failWith(error, why);
    // Asked before openDecoder so that a movie without sound returns null with *error untouched;
    // openDecoder would report it as a failure.
    if (av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) < 0) return nullptr;
    CodecPtr decoder;
    const int stream = openDecoder(*format, AVMEDIA_TYPE_AUDIO, decoder, why);
    if (stream < 0) return failWith(error, "sound track: " + why);
    const int rate = decoder->sample_rate;
    if (rate < kMinRate || rate > kMaxRate) return failWith(error, "sound track: unusable sample rate");

    AVChannelLayout in{};
    // A layout that gives only a count, or fails its check, is replaced by the default one for
    // that count. A count of 0 becomes 1.
    if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
        av_channel_layout_check(&decoder->ch_layout) == 0)
        av_channel_layout_default(&in, std::max(1, decoder->ch_layout.nb_channels));
    else
        av_channel_layout_copy(&in, &decoder->ch_layout);
    // Mono stays mono and anything wider is mixed to stereo, so 6 channels give 2.
    const int channels = in.nb_channels > 1 ? 2 : 1;
    AVChannelLayout out{};
    av_channel_layout_default(&out, channels);
    SwrContext* rawSwr = nullptr;
    const int setup = swr_alloc_set_opts2(&rawSwr, &out, AV_SAMPLE_FMT_FLT, rate, &in, decoder->sample_fmt,
                                          rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    std::unique_ptr<SwrContext, ResamplerFree> swr(rawSwr);
    if (setup < 0 || swr_init(swr.get()) < 0)
        return failWith(error, "sound track: no converter for its format");

    // Counted in frames of one sample per channel: 300 s at 48000 Hz is 14400000 frames, or
    // 28800000 floats in stereo.
    const size_t maxFrames = static_cast<size_t>(std::max(0.0, maxSeconds) * rate);
    std::vector<float> samples;
    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    if (!frame || !packet) return failWith(error, "out of memory");
    // Appends the sound of one frame. False ends the loop, at the limit or on a failed conversion,
    // and what was gathered so far is kept.
    auto take = [&](const AVFrame& f) {
        const size_t have = samples.size() / static_cast<size_t>(channels);
        const int room = static_cast<int>(
            std::min<size_t>(maxFrames - std::min(maxFrames, have), static_cast<size_t>(f.nb_samples) + 256));
        if (room <= 0) return false;
        samples.resize((have + static_cast<size_t>(room)) * static_cast<size_t>(channels));
        uint8_t* dst = reinterpret_cast<uint8_t*>(samples.data() + have * static_cast<size_t>(channels));
        const int got =
            swr_convert(swr.get(), &dst, room, const_cast<const uint8_t**>(f.extended_data), f.nb_samples);
        // Cut back to what was really written, because the next call takes its write position from
        // size().
        samples.resize((have + static_cast<size_t>(std::max(0, got))) * static_cast<size_t>(channels));
        return got >= 0;
    };
    bool full = false, draining = false;
    while (!full) {
        if (cancel && cancel->load()) return nullptr;
        int rc = avcodec_receive_frame(decoder.get(), frame.get());
        if (rc == 0) {
            full = !take(*frame);
            av_frame_unref(frame.get());
            continue;
        }
        // While draining, any code but a frame ends the loop, so a late error does not lose the
        // sound already decoded.
        if (rc == AVERROR_EOF || draining) break;
        if (rc != AVERROR(EAGAIN)) return failWith(error, "sound track: " + avError(rc));
        rc = av_read_frame(format.get(), packet.get());
        if (rc < 0) {
            draining = true;
            avcodec_send_packet(decoder.get(), nullptr);
            continue;
        }
        if (packet->stream_index == stream)
            avcodec_send_packet(decoder.get(), packet.get()); // a bad packet is a gap
        av_packet_unref(packet.get());
    }
    if (samples.empty()) return failWith(error, "sound track: no sound decoded");
    const size_t slash = path.find_last_of('/');
    return AudioClip::create(slash == std::string::npos ? path : path.substr(slash + 1), channels, rate,
                             std::move(samples));
}

} // namespace eng
