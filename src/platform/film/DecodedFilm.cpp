// Films, decoded with the system's media libraries.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/audio/Sound.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/video/Film.h"

namespace duelgate {
namespace {

/// Longer sound than this is left out: a film's sound is held in memory whole.
constexpr double kMostSoundSeconds = 120;

struct CloseInput {
    void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct FreeCodec {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FreeFrame {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FreePacket {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FreeScaler {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct FreeResampler {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};

using Input = std::unique_ptr<AVFormatContext, CloseInput>;
using Codec = std::unique_ptr<AVCodecContext, FreeCodec>;
using Frame = std::unique_ptr<AVFrame, FreeFrame>;
using Packet = std::unique_ptr<AVPacket, FreePacket>;

std::string ErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

void Require(int result, const char* what) {
    if (result < 0) throw FilmError{std::string(what) + ": " + ErrorText(result)};
}

Codec OpenDecoder(const AVStream& stream) {
    const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!decoder) throw FilmError{"no decoder for its " + std::string(avcodec_get_name(stream.codecpar->codec_id))};
    Codec codec(avcodec_alloc_context3(decoder));
    Require(avcodec_parameters_to_context(codec.get(), stream.codecpar), "reading its codec");
    codec->thread_count = 1;
    Require(avcodec_open2(codec.get(), decoder, nullptr), "opening its decoder");
    return codec;
}

/// An open film: the pictures are decoded as they are due, the sound once, whole.
class DecodedFilm final : public Film {
public:
    explicit DecodedFilm(const std::string& file) {
        AVFormatContext* opened = nullptr;
        Require(avformat_open_input(&opened, file.c_str(), nullptr, nullptr), "opening it");
        input.reset(opened);
        Require(avformat_find_stream_info(input.get(), nullptr), "reading its streams");
        videoIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoIndex < 0) throw FilmError{"it has no pictures"};
        const AVStream& video = *input->streams[videoIndex];
        decoder = OpenDecoder(video);
        size = {decoder->width, decoder->height};
        if (size.x <= 0 || size.y <= 0) throw FilmError{"its pictures have no size"};
        timeBase = av_q2d(video.time_base);
        if (input->duration > 0) length = static_cast<double>(input->duration) / AV_TIME_BASE;

        ReadSound();
        Rewind();
        scaler.reset(sws_getContext(size.x, size.y, decoder->pix_fmt, size.x, size.y, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                    nullptr, nullptr, nullptr));
        if (!scaler) throw FilmError{"its pictures cannot be converted"};
        texture = std::make_unique<Texture>(Bitmap(size, Pixel{0, 0, 0, 255}));
        // The first picture shows at once.
        if (!Advance(0)) throw FilmError{"it has no picture that decodes"};
    }

    /// Shows the last picture that is due at `time`; false once there are no more.
    bool Advance(double time) override {
        bool shown = false;
        while (true) {
            if (!next && !DecodeNext()) break;
            if (nextSeconds > time && hasShown) break;
            std::swap(current, next);
            next.reset();
            shown = hasShown = true;
        }
        if (shown) Convert();
        return next || !ended;
    }

    void Rewind() override {
        av_seek_frame(input.get(), videoIndex, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(decoder.get());
        next.reset();
        ended = draining = hasShown = false;
    }

private:
    bool DecodeNext() {
        Frame frame(av_frame_alloc());
        while (!ended) {
            const int received = avcodec_receive_frame(decoder.get(), frame.get());
            if (received == 0) {
                const int64_t stamp =
                    frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
                nextSeconds = stamp == AV_NOPTS_VALUE ? 0 : static_cast<double>(stamp) * timeBase;
                next = std::move(frame);
                return true;
            }
            if (received == AVERROR_EOF) {
                ended = true;
                break;
            }
            if (received != AVERROR(EAGAIN)) throw FilmError{"decoding a picture: " + ErrorText(received)};
            Feed();
        }
        return false;
    }

    /// Gives the decoder the next packet of pictures, or tells it that there are no more.
    void Feed() {
        if (draining) return;
        const Packet packet(av_packet_alloc());
        while (av_read_frame(input.get(), packet.get()) >= 0) {
            const bool isVideo = packet->stream_index == videoIndex;
            if (isVideo) avcodec_send_packet(decoder.get(), packet.get());
            av_packet_unref(packet.get());
            if (isVideo) return;
        }
        draining = true;
        avcodec_send_packet(decoder.get(), nullptr);
    }

    void Convert() {
        Bitmap picture(size);
        uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(picture.Pixels().data()), nullptr, nullptr, nullptr};
        const int strides[4] = {size.x * 4, 0, 0, 0};
        sws_scale(scaler.get(), current->data, current->linesize, 0, size.y, planes, strides);
        texture->Replace(std::move(picture));
    }

    /// The whole sound in one channel, at its own rate. A film without sound, or whose sound fails, plays silent.
    void ReadSound() {
        const int soundIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
        if (soundIndex < 0) return;
        Codec codec;
        try {
            codec = OpenDecoder(*input->streams[soundIndex]);
        } catch (const FilmError& error) {
            return Log::Warning("VideoPlayer: the sound is left out, {0}", error.reason);
        }
        SwrContext* made = nullptr;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        swr_alloc_set_opts2(&made, &mono, AV_SAMPLE_FMT_S16, codec->sample_rate, &codec->ch_layout, codec->sample_fmt,
                            codec->sample_rate, 0, nullptr);
        const std::unique_ptr<SwrContext, FreeResampler> resampler(made);
        if (!resampler || swr_init(resampler.get()) < 0) return Log::Warning("VideoPlayer: the sound is left out");

        std::vector<int16_t> samples;
        const auto most = static_cast<size_t>(kMostSoundSeconds * codec->sample_rate);
        const Packet packet(av_packet_alloc());
        const Frame frame(av_frame_alloc());
        const auto take = [&] {
            while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
                const int room = swr_get_out_samples(resampler.get(), frame->nb_samples);
                if (room <= 0) continue;
                const size_t start = samples.size();
                samples.resize(start + static_cast<size_t>(room));
                auto* out = reinterpret_cast<uint8_t*>(samples.data() + start);
                const int made = swr_convert(resampler.get(), &out, room,
                                             const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
                samples.resize(start + static_cast<size_t>(std::max(made, 0)));
            }
        };
        while (av_read_frame(input.get(), packet.get()) >= 0 && samples.size() < most) {
            if (packet->stream_index == soundIndex && avcodec_send_packet(codec.get(), packet.get()) == 0) take();
            av_packet_unref(packet.get());
        }
        avcodec_send_packet(codec.get(), nullptr);
        take();
        if (samples.size() > most) samples.resize(most);
        if (!samples.empty()) sound = Sound::Make(codec->sample_rate, samples);
    }

    Input input;
    Codec decoder;
    int videoIndex = -1;
    double timeBase = 0;
    std::unique_ptr<SwsContext, FreeScaler> scaler;
    Frame current;
    Frame next;
    double nextSeconds = 0;
    bool hasShown = false;
    bool draining = false;
    bool ended = false;
};

const bool installed = [] {
    Film::InstallOpener([](const std::string& file) -> std::unique_ptr<Film> {
        static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
        (void)quiet;
        return std::make_unique<DecodedFilm>(file);
    });
    return true;
}();

}  // namespace
}  // namespace duelgate
