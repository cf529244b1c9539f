/*
 * Opens a movie and a decoder for one of its streams in two steps: openLocalMovie gives the
 * container with its streams known, and openDecoder picks a stream from it and returns its index
 * with a ready decoder. Both leave a readable reason in error on failure, with avError putting the
 * library's codes into words. Callers need the index to tell that stream's packets from the
 * others.
 */
#include "engine/media/ffmpeg_common.h"

#include <mutex>

namespace eng::media {

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

FormatPtr openLocalMovie(const std::string& path, std::string& error) {
    // The library's own chatter goes nowhere: every failure is reported by our callers.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

    const AVInputFormat* mp4 = av_find_input_format("mp4");
    if (!mp4) {
        error = "this FFmpeg has no MP4 demuxer";
        return nullptr;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "enable_drefs", "0", 0);
    AVFormatContext* raw = nullptr;
    // "file:" first, so a colon in the path never reads as another protocol.
    const std::string url = "file:" + path;
    const int rc = avformat_open_input(&raw, url.c_str(), mp4, &options);
    // avformat_open_input leaves the entries it did not use in options, so the dictionary is freed
    // on success and failure alike. A failed open has already freed the context, so raw needs no
    // closing.
    av_dict_free(&options);
    if (rc < 0) {
        error = "does not open as a movie: " + avError(rc);
        return nullptr;
    }
    FormatPtr format(raw);
    if (const int info = avformat_find_stream_info(format.get(), nullptr); info < 0) {
        error = "unreadable stream headers: " + avError(info);
        return nullptr;
    }
    return format;
}

int openDecoder(AVFormatContext& format, AVMediaType type, CodecPtr& decoder, std::string& error) {
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(&format, type, -1, -1, &codec, 0);
    if (index < 0 || !codec) {
        error = index == AVERROR_DECODER_NOT_FOUND ? "no decoder for its codec" : "no such stream";
        return -1;
    }
    CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx) {
        error = "out of memory";
        return -1;
    }
    if (const int rc = avcodec_parameters_to_context(ctx.get(), format.streams[index]->codecpar); rc < 0) {
        error = "bad codec parameters: " + avError(rc);
        return -1;
    }
    ctx->thread_count = 1; // the caller's thread is the decode thread
    if (const int rc = avcodec_open2(ctx.get(), codec, nullptr); rc < 0) {
        error = "decoder does not open: " + avError(rc);
        return -1;
    }
    // Handed over only once it is open, so on failure the caller's decoder is left as it was.
    decoder = std::move(ctx);
    return index;
}

} // namespace eng::media
