// Stand-ins for the content loaders that the archives' content-type table calls, until the sound
// manager and the Ogg streams exist. Each is replaced by the real function of its module, and
// this file goes away with the last.
#pragma once

// Sound samples and Ogg data: waiting for the sound manager and the stream voices.
int SND_LoadSample(const char* cid, const void* bytes, int length);
void OGG_AddData(const char* cid, void* bytes, int length);
