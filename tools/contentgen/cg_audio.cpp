// Audio encoders of the content generators: WAV bytes with the 44-byte header and Ogg Vorbis
// encoding through libvorbisenc.
#include "cg_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vorbis/vorbisenc.h>

// Turns interleaved float samples into complete audio files held in memory, either 16-bit PCM WAV
// or Ogg Vorbis. The WAV path writes its header field by field through small little-endian
// helpers, then the clipped samples and the padding. The Ogg path feeds the Vorbis encoder in
// chunks, drains its packets into an Ogg stream after each chunk and copies finished pages to the
// output. Header packets must enter the stream before audio, and the encoder is torn down in
// reverse order of setup.
static void CG_Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back((uint8_t)(v & 0xFF));
    out.push_back((uint8_t)((v >> 8) & 0xFF));
}

// Low half first, so 44100 (0xAC44) becomes the bytes 44 AC 00 00 whatever the host's byte order.
static void CG_Put32(std::vector<uint8_t>& out, uint32_t v)
{
    CG_Put16(out, v & 0xFFFF);
    CG_Put16(out, v >> 16);
}

static void CG_PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; i++)
        out.push_back((uint8_t)tag[i]);
}

std::vector<uint8_t> CG_WavBytes(const std::vector<float>& samples, int channels, int rate)
{
    // The padding counts as data: 100 mono samples give 208 here, a RIFF size of 244 and 252 bytes
    // in all.
    uint32_t data = (uint32_t)samples.size() * 2 + 8;
    std::vector<uint8_t> out;
    out.reserve(44 + data);
    CG_PutTag(out, "RIFF");
    CG_Put32(out, 36 + data);
    CG_PutTag(out, "WAVE");
    CG_PutTag(out, "fmt ");
    CG_Put32(out, 16);
    CG_Put16(out, 1);
    CG_Put16(out, (uint32_t)channels);
    CG_Put32(out, (uint32_t)rate);
    CG_Put32(out, (uint32_t)(rate * channels * 2));
    CG_Put16(out, (uint32_t)(channels * 2));
    CG_Put16(out, 16);
    CG_PutTag(out, "data");
    CG_Put32(out, data);
    for (float s : samples)
    {
        float c = s > 1.0f ? 1.0f : s < -1.0f ? -1.0f : s;
        // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767, never
        // -32768.
        CG_Put16(out, (uint32_t)(uint16_t)(int16_t)lrintf(c * 32767.0f));
    }
    for (int i = 0; i < 8; i++)
        out.push_back(0);
    return out;
}

// A page only points into the stream's own buffers, so its bytes are copied out before the next
// call on the stream.
static void CG_AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

std::vector<uint8_t> CG_OggBytes(const std::vector<float>& samples, int channels, int rate, float quality,
                                 bool loop)
{
    std::vector<uint8_t> out;
    // The channel test comes first, keeping zero out of the modulo; a partial last frame is
    // refused too.
    if (channels < 1 || samples.size() % (size_t)channels)
        return out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
    {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x564F5254); // a fixed serial, so the bytes do not vary
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing here closes the header pages, since Vorbis audio must begin on a fresh page.
    while (ogg_stream_flush(&stream, &page))
        CG_AppendPage(out, page);

    // A loop is followed by its own start, so its last blocks are coded knowing what comes next,
    // and the stream's last granule position cuts the decoded sound back to the loop's length.
    const size_t frames = samples.size() / (size_t)channels;
    // A 5000-frame loop feeds 10000 frames, a 20000-frame one 28192; the modulo below wraps the
    // extra ones back to the start.
    const size_t fed = loop ? frames + std::min(frames, (size_t)CG_LOOP_LEAD) : frames;
    const size_t chunk = 4096;
    bool ended = false, written = false;
    for (size_t start = 0; !ended;)
    {
        size_t n = fed - start < chunk ? fed - start : chunk;
        // Writing zero frames tells the encoder the input has ended, so it releases the blocks it
        // still holds.
        if (n == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, (int)n);
            for (size_t i = 0; i < n; i++)
                for (int c = 0; c < channels; c++)
                    buffer[c][i] = samples[((start + i) % frames) * (size_t)channels + (size_t)c];
            vorbis_analysis_wrote(&dsp, (int)n);
            start += n;
        }
        while (!written && vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (!written && vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                // The granule position counts frames decodable so far. The first packet to reach
                // the real length is cut to it and ends the stream; later packets are dropped.
                if (packet.granulepos >= (ogg_int64_t)frames)
                {
                    packet.granulepos = (ogg_int64_t)frames;
                    packet.e_o_s = 1;
                    written = true;
                }
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    CG_AppendPage(out, page);
            }
        }
        if (n == 0 || written)
            ended = true;
    }
    while (ogg_stream_flush(&stream, &page))
        CG_AppendPage(out, page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
