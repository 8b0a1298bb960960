// Wave output: plays WAV files and in-memory WAV images through the sound
// device in blocks, with fast playing, speech cutting and stop on key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace syllable {

extern bool paraComTecla;  // a waiting key stops the sound
extern bool tocaRapido;    // play at 1.5 times the sample rate
extern bool cortaFala;     // drop every other pitch period of mono sound

// 0 played (or stopped by a key), -1 not readable / not WAV, else the device's
// open error. Returns when the sound has ended.
int tocaWavArquivo(std::string_view nomeArquivo);
// Starts playing; returns when the last block is queued (wait with somOcupado).
// tamanho bounds the image; a malformed image is not played. The samples are
// copied: the image may go as soon as this returns.
void tocaWavMemoria(const uint8_t* imagem, std::size_t tamanho);
bool somOcupado();
void paraSom();
void blocoConcluido(void* dispositivo, void* cabecalho);

// Speech cutting of one block, in place: 16-bit samples become 8-bit first;
// of every two stretches between successive peaks the first is dropped.
// Returns the new length in bytes. Public for its tests.
std::size_t comprimeFala(uint8_t* dados, std::size_t n, int bits, uint32_t taxa);

}  // namespace syllable
