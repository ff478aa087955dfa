// The sound manager's device layer: SoundManager (the device, its primary format, sample
// buffers), CSound (a sample's buffer and duplicates: free-buffer choice, restore, fill) and
// WaveSource (the PCM a buffer is filled from).
#include "audio/snd.h"

#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "core/app.h"
#include "graphics/math.h"

/*
=====================
WaveSource
=====================
*/
WaveSource::WaveSource(const uint8_t* data, uint32_t size, const SDEV_Format& format)
    : m_format(format), m_data(nullptr), m_size(0), m_position(0)
{
    if (!data || size == 0)
        return;
    m_data = new (std::nothrow) uint8_t[size];
    if (m_data)
    {
        memcpy(m_data, data, size);
        m_size = size;
    }
}

WaveSource::~WaveSource()
{
    delete[] m_data;
}

uint32_t WaveSource::Read(uint8_t* out, uint32_t count) const
{
    if (!out || m_position >= m_size)
        return 0;
    uint32_t n = count < m_size - m_position ? count : m_size - m_position;
    memcpy(out, m_data + m_position, n);
    return n;
}

/*
=====================
CSound::CSound

Takes the buffers, fills buffer 0 (the duplicates share its data) and rewinds them all.
=====================
*/
CSound::CSound(SDEV_Buffer** buffers, int count, uint32_t size, WaveSource* source)
    : m_buffers(buffers), m_size(size), m_source(source), m_count(count)
{
    FillBufferWithSound(m_buffers[0]);
    Rewind();
}

CSound::~CSound()
{
    for (int i = 0; i < m_count; i++)
        SDEV_ReleaseBuffer(m_buffers[i]);
    delete[] m_buffers;
    delete m_source;
}

/*
=====================
CSound::GetFreeBuffer

The first buffer that is not playing; when all are, one of them at random, so a sample started
more often than it has buffers cuts off one of its sounding copies.
=====================
*/
SDEV_Buffer* CSound::GetFreeBuffer()
{
    for (int i = 0; i < m_count; i++)
    {
        uint32_t status = 0;
        if (!SDEV_Failed(SDEV_GetStatus(m_buffers[i], &status)) && !(status & SDEV_STATUS_PLAYING))
            return m_buffers[i];
    }
    return m_buffers[MATH_Rand() % m_count];
}

/*
=====================
CSound::RestoreBuffer

A buffer that is not lost needs nothing. A lost one is restored in a bounded number of rounds;
one that stays lost is left as it is and reported with SDEV_ERR_BUFFER_LOST.
=====================
*/
SDEV_Result CSound::RestoreBuffer(SDEV_Buffer* buffer, bool* wasRestored)
{
    if (wasRestored)
        *wasRestored = false;
    uint32_t status = 0;
    SDEV_Result result = SDEV_GetStatus(buffer, &status);
    if (SDEV_Failed(result))
    {
        APP_FatalError("DSU20 : GetStatus : %s", APP_DXErrorName(result));
        return result;
    }
    if (!(status & SDEV_STATUS_LOST))
        return SDEV_OK;
    for (int round = 0; round < SND_RESTORE_ROUNDS; round++)
    {
        result = SDEV_Restore(buffer);
        if (result == SDEV_ERR_BUFFER_LOST)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        result = SDEV_Restore(buffer);
        if (!SDEV_Failed(result))
        {
            if (wasRestored)
                *wasRestored = true;
            return SDEV_OK;
        }
    }
    return SDEV_ERR_BUFFER_LOST;
}

/*
=====================
CSound::FillBufferWithSound
=====================
*/
SDEV_Result CSound::FillBufferWithSound(SDEV_Buffer* buffer)
{
    SDEV_Result result = RestoreBuffer(buffer, nullptr);
    if (SDEV_Failed(result))
        return result;
    void* memory = nullptr;
    uint32_t bytes = 0;
    result = SDEV_Lock(buffer, 0, 0, &memory, &bytes, nullptr, nullptr);
    if (SDEV_Failed(result))
    {
        APP_FatalError("DSU16 : Lock : %s", APP_DXErrorName(result));
        return result;
    }
    m_source->Reset();
    uint32_t read = m_source->Read((uint8_t*)memory, bytes);
    if (read < bytes)
        memset((uint8_t*)memory + read, m_source->m_format.bits == 8 ? 128 : 0, bytes - read);
    SDEV_Unlock(buffer, memory, bytes, nullptr, 0);
    return SDEV_OK;
}

/*
=====================
CSound::Rewind
=====================
*/
void CSound::Rewind()
{
    for (int i = 0; i < m_count; i++)
        SDEV_SetPosition(m_buffers[i], 0);
}

/*
=====================
CSound::PrePlay

Picks the buffer to play; a buffer that had been lost is refilled from the sample's data first.
=====================
*/
SDEV_Result CSound::PrePlay(SDEV_Buffer** out)
{
    SDEV_Buffer* buffer = GetFreeBuffer();
    *out = buffer;
    bool restored = false;
    SDEV_Result result = RestoreBuffer(buffer, &restored);
    if (SDEV_Failed(result))
        return result;
    if (restored)
    {
        FillBufferWithSound(buffer);
        Rewind();
    }
    SDEV_SetPosition(buffer, 0);
    return SDEV_OK;
}

SDEV_Result CSound::PlayBuffer(uint32_t flags, SDEV_Buffer* buffer)
{
    return SDEV_Play(buffer, flags);
}

/*
=====================
SoundManager::Initialise

The device has no priority level to set, so the only failure is a missing device.
=====================
*/
SDEV_Result SoundManager::Initialise(int channels, int rate, int bits)
{
    Release();
    SDEV_Result result = SDEV_CreateDevice(&m_device);
    if (SDEV_Failed(result))
    {
        APP_Report("DSU01", "DSU01 : DirectSoundCreate8 : %s", APP_DXErrorName(result));
        m_device = nullptr;
        return result;
    }
    if (SDEV_Failed(SetPrimaryFormat(channels, rate, bits)))
        APP_Report("DSU40", "DSU40 : Failed to set Primary Buffer Format");
    return SDEV_OK;
}

/*
=====================
SoundManager::SetPrimaryFormat
=====================
*/
SDEV_Result SoundManager::SetPrimaryFormat(int channels, int rate, int bits)
{
    SDEV_BufferDesc desc = { SDEV_BUF_PRIMARY, 0, nullptr };
    SDEV_Buffer* primary = nullptr;
    SDEV_Result result = SDEV_CreateBuffer(m_device, &desc, &primary);
    if (SDEV_Failed(result))
    {
        APP_Report("DSU03", "DSU03 : CreateSoundBuffer : %s", APP_DXErrorName(result));
        return result;
    }
    SDEV_Format format = SDEV_PCMFormat(channels, rate, bits);
    result = SDEV_SetFormat(primary, &format);
    if (SDEV_Failed(result))
        APP_Report("DSU04", "DSU04 : SetFormat : %s", APP_DXErrorName(result));
    SDEV_ReleaseBuffer(primary);
    return result;
}

/*
=====================
SoundManager::CreateFromMemory
=====================
*/
SDEV_Result SoundManager::CreateFromMemory(CSound** out, const uint8_t* data, uint32_t bytes,
                                           const SDEV_Format* format, uint32_t flags, int count)
{
    if (!m_device)
        return SDEV_ERR_NOT_INITIALISED;
    if (!out || !data || !format || count < 1)
        return SDEV_ERR_INVALID_ARG;
    *out = nullptr;
    WaveSource* source = new (std::nothrow) WaveSource(data, bytes, *format);
    SDEV_Buffer** buffers = new (std::nothrow) SDEV_Buffer*[count]();
    if (!source || !source->Valid() || !buffers)
    {
        delete source;
        delete[] buffers;
        return SDEV_ERR_OUT_OF_MEMORY;
    }
    SDEV_BufferDesc desc = { flags, bytes, format };
    SDEV_Result result = SDEV_CreateBuffer(m_device, &desc, &buffers[0]);
    if (SDEV_Failed(result))
    {
        APP_FatalError("DSU09 : CreateSoundBuffer : %s", APP_DXErrorName(result));
        delete source;
        delete[] buffers;
        return result;
    }
    for (int i = 1; i < count; i++)
    {
        result = SDEV_DuplicateBuffer(m_device, buffers[0], &buffers[i]);
        if (SDEV_Failed(result))
        {
            APP_FatalError("DSU10 : DuplicateSoundBuffer : %s", APP_DXErrorName(result));
            for (int j = 0; j < i; j++)
                SDEV_ReleaseBuffer(buffers[j]);
            delete source;
            delete[] buffers;
            return result;
        }
    }
    CSound* sound = new (std::nothrow) CSound(buffers, count, bytes, source);
    if (!sound)
    {
        for (int i = 0; i < count; i++)
            SDEV_ReleaseBuffer(buffers[i]);
        delete source;
        delete[] buffers;
        return SDEV_ERR_OUT_OF_MEMORY;
    }
    *out = sound;
    return SDEV_OK;
}

/*
=====================
SoundManager::Release
=====================
*/
void SoundManager::Release()
{
    SDEV_ReleaseDevice(m_device);
    m_device = nullptr;
}
