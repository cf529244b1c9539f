#pragma once
// FFmpeg plumbing shared by the module's sources (internal): owners for its objects and
// the one safe way this engine opens a media file.
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace eng::media {

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

std::string avError(int code);

// Opens a local file as an MP4/QuickTime container and reads its stream headers. The
// demuxer is fixed and only the file protocol is allowed, so a downloaded file can never
// make the decoder follow a playlist, a reference or a URL of its own. Null with error set
// when the file does not open as such.
FormatPtr openLocalMovie(const std::string& path, std::string& error);

// The best stream of that type and an open decoder for it; -1 (and error) when there is
// none or it does not open.
int openDecoder(AVFormatContext& format, AVMediaType type, CodecPtr& decoder, std::string& error);

} // namespace eng::media
