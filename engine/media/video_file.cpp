/*
 * Decodes the video track of one movie into RGBA pictures on the calling thread. open() sets up
 * the container, the decoder and the output size; next() then feeds packets to the decoder until a
 * frame comes out, converts it into the caller's buffer and works out its time. At the end of the
 * file the decoder is drained before End is returned, and rewind() resets the reading state for
 * another pass. All of this state sits in Impl, which also keeps the text of the last failure.
 */
#include "engine/media/video_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "engine/media/ffmpeg_common.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace eng {

using namespace media;

namespace {

constexpr double kDefaultFrameRate = 30;
constexpr double kMaxFrameRate = 240;
constexpr int kMaxBadPackets = 64; // corrupt packets skipped before the file counts as broken
constexpr size_t kRowAlign = 64;   // bytes
constexpr int kSlackRows = 2;

// Tries the average rate first, then the stream's base rate, then falls back to 30. 30000/1001
// gives about 29.97 and is taken; 90000/1 is above 240 and is passed over. The result is always
// above zero, which the divisions by frameRate rely on.
double frameRateOf(const AVStream& s) {
    for (AVRational r : {s.avg_frame_rate, s.r_frame_rate}) {
        const double fps = r.den > 0 ? av_q2d(r) : 0;
        if (std::isfinite(fps) && fps > 0 && fps <= kMaxFrameRate) return fps;
    }
    return kDefaultFrameRate;
}

bool sideOk(int v) {
    return v > 0 && v <= kMaxVideoSide;
}

} // namespace

struct VideoFile::Impl {
    FormatPtr format;
    CodecPtr decoder;
    FramePtr frame{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    SwsContext* scaler = nullptr;
    int stream = -1;
    VideoInfo info;
    int outW = 0, outH = 0;
    bool draining = false;
    int badPackets = 0;
    int64_t framesRead = 0;
    int64_t firstTimestamp = AV_NOPTS_VALUE;
    // Below any real time, so a first picture at 0 s counts as moving forward.
    double lastSeconds = -1;
    std::vector<uint8_t> scratch; // the scaler's output, padded
    std::string error;

    ~Impl() { sws_freeContext(scaler); }

    Read fail(std::string why) {
        error = std::move(why);
        return Read::Error;
    }

    // Time of a picture within this pass. The frame count gives a first value, so at 25 fps
    // picture 3, counted from 0, is at 0.12 s; a usable timestamp replaces it. With a first stamp
    // of 1000 and a time base of 1/1000, stamp 1040 gives 0.04 s. It updates firstTimestamp and
    // lastSeconds, so call it once per frame, in order.
    double secondsOf(const AVFrame& f) {
        const double step = 1.0 / info.frameRate;
        double s = static_cast<double>(framesRead) * step;
        const int64_t ts = f.best_effort_timestamp;
        if (ts != AV_NOPTS_VALUE) {
            if (firstTimestamp == AV_NOPTS_VALUE) firstTimestamp = ts;
            const double t =
                static_cast<double>(ts - firstTimestamp) * av_q2d(format->streams[stream]->time_base);
            if (std::isfinite(t)) s = t;
        }
        // Pictures come out in display order; a stamp that goes back is a broken one.
        if (s <= lastSeconds) s = lastSeconds + step;
        lastSeconds = s;
        return s;
    }

    // Scales one frame to outW by outH and writes rows without padding. It goes by the frame's own
    // size and format, not those seen in open(), because a stream may change them midway.
    bool convert(const AVFrame& f, uint8_t* rgba) {
        if (!sideOk(f.width) || !sideOk(f.height)) return false;
        // Keeps the context while size and format stay the same; otherwise the old one is freed
        // and a new one returned, so the result must be stored back.
        scaler = sws_getCachedContext(scaler, f.width, f.height, static_cast<AVPixelFormat>(f.format), outW,
                                      outH, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return false;
        const int space = f.colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : f.colorspace;
        // The source is read as full range only when the frame says so, and the output is full
        // range. The last three values are neutral brightness, contrast and saturation, where 1 <<
        // 16 stands for 1.0.
        sws_setColorspaceDetails(scaler, sws_getCoefficients(space), f.color_range == AVCOL_RANGE_JPEG,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        // The scaler's vector code writes a little past the end of rows and of the picture:
        // it gets padded rows of its own, copied out tight.
        const size_t row = static_cast<size_t>(outW) * 4;
        // Rounds up to a multiple of 64: a width of 100 gives rows of 400 bytes and a stride of
        // 448.
        const size_t stride = (row + kRowAlign - 1) / kRowAlign * kRowAlign;
        scratch.resize(stride * static_cast<size_t>(outH + kSlackRows));
        uint8_t* planes[4] = {scratch.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {static_cast<int>(stride), 0, 0, 0};
        if (sws_scale(scaler, f.data, f.linesize, 0, f.height, planes, strides) != outH) return false;
        for (int y = 0; y < outH; ++y)
            std::memcpy(rgba + static_cast<size_t>(y) * row, scratch.data() + static_cast<size_t>(y) * stride,
                        row);
        return true;
    }
};

VideoFile::VideoFile() : impl_(std::make_unique<Impl>()) {}
VideoFile::~VideoFile() = default;

bool VideoFile::open(const VideoFileDef& def) {
    Impl& m = *impl_;
    if (!m.frame || !m.packet) {
        m.error = "out of memory";
        return false;
    }
    m.format = openLocalMovie(def.path, m.error);
    if (!m.format) return false;
    m.stream = openDecoder(*m.format, AVMEDIA_TYPE_VIDEO, m.decoder, m.error);
    if (m.stream < 0) {
        m.error = "no video: " + m.error;
        return false;
    }
    const AVStream& s = *m.format->streams[m.stream];
    m.info.width = m.decoder->width;
    m.info.height = m.decoder->height;
    if (!sideOk(m.info.width) || !sideOk(m.info.height)) {
        m.error =
            fmt::format("video of {}x{} pixels is outside 1..{}", m.info.width, m.info.height, kMaxVideoSide);
        return false;
    }
    m.info.frameRate = frameRateOf(s);
    if (s.duration != AV_NOPTS_VALUE && s.duration > 0)
        m.info.duration = static_cast<double>(s.duration) * av_q2d(s.time_base);
    else if (m.format->duration > 0)
        m.info.duration = static_cast<double>(m.format->duration) / AV_TIME_BASE;
    // Both sides must be valid or neither is used: 640 by 0 gives the clip's own size.
    const bool sized = sideOk(def.outputWidth) && sideOk(def.outputHeight);
    m.outW = sized ? def.outputWidth : m.info.width;
    m.outH = sized ? def.outputHeight : m.info.height;
    return true;
}

const VideoInfo& VideoFile::info() const {
    return impl_->info;
}
int VideoFile::outputWidth() const {
    return impl_->outW;
}
int VideoFile::outputHeight() const {
    return impl_->outH;
}
const std::string& VideoFile::error() const {
    return impl_->error;
}

VideoFile::Read VideoFile::next(uint8_t* rgba, double* seconds) {
    Impl& m = *impl_;
    if (!m.decoder) return m.fail(m.error.empty() ? "not open" : m.error);
    for (;;) {
        int rc = avcodec_receive_frame(m.decoder.get(), m.frame.get());
        if (rc == 0) {
            const bool ok = m.convert(*m.frame, rgba);
            // Timed before framesRead goes up, so the first picture counts as number 0.
            const double at = m.secondsOf(*m.frame);
            av_frame_unref(m.frame.get());
            if (!ok) return m.fail("a picture does not convert");
            ++m.framesRead;
            if (seconds) *seconds = at;
            return Read::Frame;
        }
        if (rc == AVERROR_EOF) return Read::End;
        if (rc != AVERROR(EAGAIN)) return m.fail("decoding failed: " + avError(rc));
        if (m.draining) return Read::End;
        rc = av_read_frame(m.format.get(), m.packet.get());
        if (rc == AVERROR_EOF) {
            m.draining = true;
            avcodec_send_packet(m.decoder.get(), nullptr); // hands out the pictures it still holds
            continue;
        }
        if (rc < 0) return m.fail("reading failed: " + avError(rc));
        if (m.packet->stream_index == m.stream) {
            rc = avcodec_send_packet(m.decoder.get(), m.packet.get());
            // A packet the decoder refuses is skipped, and the 65th such packet ends the file with
            // an error.
            if (rc < 0 && rc != AVERROR(EAGAIN) && ++m.badPackets > kMaxBadPackets) {
                av_packet_unref(m.packet.get());
                return m.fail("too many broken packets: " + avError(rc));
            }
        }
        av_packet_unref(m.packet.get());
    }
}

bool VideoFile::rewind() {
    Impl& m = *impl_;
    if (!m.decoder) return false;
    const AVStream& s = *m.format->streams[m.stream];
    const int64_t start = s.start_time != AV_NOPTS_VALUE ? s.start_time : 0;
    if (const int rc = av_seek_frame(m.format.get(), m.stream, start, AVSEEK_FLAG_BACKWARD); rc < 0) {
        m.error = "cannot go back to the start: " + avError(rc);
        return false;
    }
    // A drained decoder takes no more packets until it is flushed, and pictures from before the
    // seek must not come out after it.
    avcodec_flush_buffers(m.decoder.get());
    m.draining = false;
    m.framesRead = 0;
    // Times start from 0 again on the next pass; a kept lastSeconds would push each new time past
    // the old end.
    m.firstTimestamp = AV_NOPTS_VALUE;
    m.lastSeconds = -1;
    return true;
}

} // namespace eng
