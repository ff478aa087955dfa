// An Ogg entry's bytes as the OGG space keeps them, opened as a stream voice (on the fake sound
// device) and decoded for a few seconds of frames, looping and not. Each page's CRC is rewritten
// first, so that mutations reach the decoder rather than the page checksum test.
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/ogg.h"
#include "audio/snd.h"
#include "checksums.h"
#include "core/cfg.h"
#include "core/mem.h"
#include "core/time.h"
#include "platform/snd_device.h"

static SDEV_Fake s_fake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SDEV_UseFake(&s_fake);
    CFG_NoSound = 0;
    if (!SND_Create())
        return 0;
    std::vector<uint8_t> ogg(data, data + size);
    fuzz::FixOggCrcs(ogg);
    void* block = MEM_Alloc(size + 1, "fuzz");
    if (size)
        memcpy(block, ogg.data(), size);
    OGG_AddData("OGG_FUZZ", block, (int)size);
    bool loop = size % 2 == 0;
    int slot = OGG_Play("SND_FUZZ", loop, 1.0f);
    if (slot)
    {
        // Long enough for both halves to be refilled and the ring to wrap.
        static int16_t out[2 * 8820];
        TIME_FrameSeconds = 0.2f;
        for (int frame = 0; frame < 25 && OGG_Streams[slot].IsActive(); frame++)
        {
            SDEV_FakeRender(out, 8820);
            OGG_Update();
        }
    }
    SND_Destroy();
    return 0;
}
