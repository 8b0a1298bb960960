// The diphone file loader on arbitrary files, then lookups of its own lines.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "tts/uttsProsodia.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    static const std::string arquivo = "/tmp/fuzz_difones_" + std::to_string(::getpid()) + ".dfn";
    const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
    std::ofstream(arquivo, std::ios::binary) << texto;
    tts::carregaDifones(arquivo);
    std::istringstream linhas(texto);
    std::string linha;
    while (std::getline(linhas, linha)) tts::existeDifone(linha);
    tts::liberaDifones();
    return 0;
}
