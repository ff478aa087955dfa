// A WAV entry's bytes through the sound manager's sample loader (on the fake sound device), and
// a play of the sample made from it, mixed for a moment.
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/snd.h"
#include "core/cfg.h"
#include "platform/snd_device.h"

static SDEV_Fake s_fake;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SDEV_UseFake(&s_fake);
    CFG_NoSound = 0;
    if (!SND_Create())
        return 0;
    // The archive hands over its entry with a NUL after it, in a block of exactly that size.
    std::vector<uint8_t> entry(data, data + size);
    int sample = SND_LoadSample("SND_FUZZ", entry.data(), (int)entry.size());
    if (sample)
    {
        int voice =
            SND_Play(sample, size % 2 == 0, size > 50 ? (float)data[50] * 400.0f : 22050.0f, 1.0f, 0.0f);
        int16_t out[2 * 512];
        SDEV_FakeRender(out, 512);
        SND_Update();
        SND_Stop(voice);
    }
    SND_Destroy();
    return 0;
}
