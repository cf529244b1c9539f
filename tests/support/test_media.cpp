/*
 * Makes media files for tests: a one-colour PNG in memory, and an MP4 with one picture per entry
 * of colours and, if asked for, a tone. writeTestClip() drives the FFmpeg steps in a fixed order:
 * add the streams, write the header that describes them, encode pictures and then sound, write the
 * trailer. Writer owns the FFmpeg objects and is shared by all steps, including its one frame and
 * one packet. Clip steps return an empty string on success and otherwise the error text.
 */
#include "support/test_media.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace eng::test {

namespace {

struct Writer {
    AVFormatContext* out = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();

    // Cleans up after an early return too, when some members are still null: the free calls accept
    // that, but out must be checked before its pb is read.
    ~Writer() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (out) {
            if (out->pb) avio_closep(&out->pb);
            avformat_free_context(out);
        }
    }

    // Sends a frame (null: flush) and writes every packet that comes out.
    bool encode(AVCodecContext* c, AVStream* s, AVFrame* f) {
        if (avcodec_send_frame(c, f) < 0) return false;
        for (;;) {
            const int rc = avcodec_receive_packet(c, packet);
            // Neither is a failure: the encoder wants another frame, or a flush has handed out
            // everything. One frame can yield no packet or several.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return false;
            // A packet without a duration would leave the last picture out of the file's edit list.
            if (packet->duration == 0)
                packet->duration = c->codec_type == AVMEDIA_TYPE_VIDEO ? 1 : c->frame_size;
            // Encoder ticks become stream ticks, and the muxer may have changed the latter when
            // writing the header. From 1/25 to 1/12800, time 3 becomes 1536.
            av_packet_rescale_ts(packet, c->time_base, s->time_base);
            packet->stream_index = s->index;
            // Takes over the packet's data and leaves it blank, so the same packet serves the next
            // round.
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
    }
};

// BT.601, limited range: what a decoder assumes for a file that does not say.
void toYuv(const Rgb& c, uint8_t& y, uint8_t& u, uint8_t& v) {
    const double r = c[0], g = c[1], b = c[2];
    // White gives 16 + 219 = 235 and black 16. The u and v factors each sum to zero, so greys get
    // 128; pure red gives 81, 90, 240.
    y = static_cast<uint8_t>(std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255));
    u = static_cast<uint8_t>(std::lround(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255));
    v = static_cast<uint8_t>(std::lround(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255));
}

std::string addVideo(Writer& w, const TestClipDef& def) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return "no video encoder";
    w.videoStream = avformat_new_stream(w.out, nullptr);
    w.video = avcodec_alloc_context3(codec);
    if (!w.videoStream || !w.video) return "out of memory";
    AVCodecContext* c = w.video;
    c->width = def.width;
    c->height = def.height;
    // One tick is one picture, so writeVideo() can use the picture's index as its time.
    c->time_base = {1, def.fps};
    c->framerate = {def.fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // Without B-frames there is a key frame at least every 4 pictures and pictures are stored in
    // display order; with them key frames may be 30 apart and the stored order can differ.
    c->gop_size = def.bFrames ? 30 : 4;
    c->max_b_frames = def.bFrames ? 2 : 0;
    c->bit_rate = 2'000'000;
    if (std::string(codec->name) == "libx264") {
        av_opt_set(c->priv_data, "preset", def.bFrames ? "fast" : "ultrafast", 0);
        av_opt_set(c->priv_data, "crf", def.bFrames ? "21" : "4", 0);
    }
    // MP4 keeps the codec's setup data in the file header, and the encoder must know this before
    // it is opened.
    if (w.out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, codec, nullptr) < 0) return "video encoder does not open";
    // Copied after opening, because the setup data exists only from then on.
    avcodec_parameters_from_context(w.videoStream->codecpar, c);
    w.videoStream->time_base = c->time_base;
    return {};
}

std::string addAudio(Writer& w) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return "no AAC encoder";
    w.audioStream = avformat_new_stream(w.out, nullptr);
    w.audio = avcodec_alloc_context3(codec);
    if (!w.audioStream || !w.audio) return "out of memory";
    AVCodecContext* c = w.audio;
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = 48000;
    av_channel_layout_default(&c->ch_layout, 2);
    c->bit_rate = 96000;
    // One tick is one sample, which is what writeTone() counts in.
    c->time_base = {1, c->sample_rate};
    if (w.out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, codec, nullptr) < 0) return "audio encoder does not open";
    avcodec_parameters_from_context(w.audioStream->codecpar, c);
    w.audioStream->time_base = c->time_base;
    return {};
}

std::string writeVideo(Writer& w, const TestClipDef& def) {
    AVFrame* f = w.frame;
    f->format = AV_PIX_FMT_YUV420P;
    f->width = def.width;
    f->height = def.height;
    if (av_frame_get_buffer(f, 0) < 0) return "out of memory";
    for (size_t i = 0; i < def.colours.size(); ++i) {
        // The encoder may still hold the previous picture's buffer; this switches to a copy then,
        // so that drawing does not alter a queued picture.
        if (av_frame_make_writable(f) < 0) return "frame not writable";
        for (int row = 0; row < def.height; ++row)
            for (int col = 0; col < def.width; ++col) {
                uint8_t y, u, v;
                // A pixel function takes the place of the colours, but their number still sets the
                // number of pictures.
                toYuv(def.pixel ? def.pixel(col, row, static_cast<int>(i)) : def.colours[i], y, u, v);
                f->data[0][row * f->linesize[0] + col] = y;
                // The colour planes have half the width and height, so the top left pixel of each
                // 2x2 block decides: column 6, row 2 goes to column 3, row 1. Rows are linesize
                // apart, which can be more than the width.
                if (row % 2 == 0 && col % 2 == 0) {
                    f->data[1][row / 2 * f->linesize[1] + col / 2] = u;
                    f->data[2][row / 2 * f->linesize[2] + col / 2] = v;
                }
            }
        f->pts = static_cast<int64_t>(i);
        if (!w.encode(w.video, w.videoStream, f)) return "video encoding failed";
    }
    return w.encode(w.video, w.videoStream, nullptr) ? "" : "video flush failed";
}

std::string writeTone(Writer& w, const TestClipDef& def) {
    AVCodecContext* c = w.audio;
    AVFrame* f = w.frame;
    // Drops the last picture's buffer and settings, so that the shared frame can be set up for
    // sound.
    av_frame_unref(f);
    f->format = c->sample_fmt;
    f->nb_samples = c->frame_size > 0 ? c->frame_size : 1024;
    f->sample_rate = c->sample_rate;
    av_channel_layout_copy(&f->ch_layout, &c->ch_layout);
    if (av_frame_get_buffer(f, 0) < 0) return "out of memory";
    // The tone is as long as the pictures: 50 of them at 25 fps make 96000 samples, or 2 seconds.
    const int64_t total = static_cast<int64_t>(def.colours.size()) * c->sample_rate / def.fps;
    // Only whole frames are sent, so the tone can run past total: 96000 samples at 1024 each take
    // 94 frames, 256 samples more.
    for (int64_t at = 0; at < total; at += f->nb_samples) {
        if (av_frame_make_writable(f) < 0) return "frame not writable";
        for (int i = 0; i < f->nb_samples; ++i) {
            const double t = static_cast<double>(at + i) / c->sample_rate;
            const float s = static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * t));
            for (int ch = 0; ch < 2; ++ch)
                reinterpret_cast<float*>(f->data[ch])[i] = s;
        }
        f->pts = at;
        if (!w.encode(c, w.audioStream, f)) return "audio encoding failed";
    }
    return w.encode(c, w.audioStream, nullptr) ? "" : "audio flush failed";
}

} // namespace

std::string testPng(int width, int height, Rgb colour) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < width * height; ++i)
        rgb.insert(rgb.end(), colour.begin(), colour.end());
    std::string out;
    // The encoded bytes arrive through the callback, which appends them to out; rows are packed at
    // 3 bytes a pixel.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, width, height, 3, rgb.data(), width * 3);
    return out;
}

std::string writeTestClip(const TestClipDef& def) {
    // The encoders would describe every file on standard error; the level is the process's.
    struct Quiet {
        int before = av_log_get_level();
        Quiet() { av_log_set_level(AV_LOG_QUIET); }
        ~Quiet() { av_log_set_level(before); }
    } quiet;
    // Sizes must be even because the colour planes are halved, and fps is a divisor later on.
    if (def.colours.empty() || def.width % 2 || def.height % 2 || def.fps <= 0) return "bad clip definition";
    // Declared after quiet and so destroyed before it, which keeps the encoders' clean-up silent
    // too.
    Writer w;
    if (!w.frame || !w.packet) return "out of memory";
    if (avformat_alloc_output_context2(&w.out, nullptr, "mp4", def.path.c_str()) < 0 || !w.out)
        return "no MP4 muxer";
    if (std::string e = addVideo(w, def); !e.empty()) return e;
    if (def.withTone)
        if (std::string e = addAudio(w); !e.empty()) return e;
    if (avio_open(&w.out->pb, def.path.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot write " + def.path;
    if (avformat_write_header(w.out, nullptr) < 0) return "header not written";
    if (std::string e = writeVideo(w, def); !e.empty()) return e;
    if (def.withTone)
        if (std::string e = writeTone(w, def); !e.empty()) return e;
    // Writes the index that players need to find the packets, so it must follow the last of them.
    if (av_write_trailer(w.out) < 0) return "trailer not written";
    return {};
}

} // namespace eng::test
