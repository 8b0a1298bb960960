// The sound device layer: a waveOut-like device (open for a PCM format,
// prepare / write / unprepare blocks, reset, close; finished blocks are posted
// as MSG_SOM_CONCLUIDO), behind SDL2 audio, null and file backends chosen by
// TEVILA_AUDIO=sdl|null|null:realtime|file:DIR.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

// Plays a WAV image in a loop, asynchronously (the keyboard's tone); a loop
// already playing is stopped first.
void tocaEmLaco(std::vector<uint8_t> imagemWav);
void paraLaco();

}  // namespace plat
