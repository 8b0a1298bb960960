// The synthesizer's phoneme-line input on arbitrary text, with a small voice
// of three phonemes: the lines are queued, flushed and read to the end, with
// and without the no-error mode and at another output rate.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "mbrola/difones/motor.h"
#include "tests/difones/voz_minima.h"

namespace {
difones::Motor motor;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string arquivo = "/tmp/fuzz_difones_pho_" + std::to_string(::getpid()) + ".voz";
    std::ofstream(arquivo, std::ios::binary) << teste::VozMinima().str();
    const int r = motor.inicia(arquivo.c_str(), nullptr, nullptr);
    ::unlink(arquivo.c_str());
    return r;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
    motor.semErros(tamanho % 2 == 1);
    motor.defineTaxa(tamanho % 3 == 0 ? 11025 : 16000);
    motor.escreve(texto.c_str());
    motor.descarrega();
    std::vector<int16_t> b(4096);
    // Durations are capped per phoneme, not in all: read a bounded amount.
    for (int i = 0; i < 20 && motor.le(b.data(), static_cast<int>(b.size())) > 0; ++i) {
    }
    motor.reinicia();
    return 0;
}
