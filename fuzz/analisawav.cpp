// The WAV image reader on arbitrary bytes: whatever it accepts must lie
// inside the image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, std::size_t tamanho) {
    plat::ImagemWav w;
    if (!plat::analisaWav(dados, tamanho, w)) return 0;
    if (w.dados < dados || w.tamanho > tamanho || w.dados + w.tamanho > dados + tamanho) std::abort();
    volatile uint8_t soma = 0;
    for (std::size_t i = 0; i < w.tamanho; ++i) soma = static_cast<uint8_t>(soma + w.dados[i]);
    return 0;
}
