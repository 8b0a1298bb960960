// The letter-to-phoneme conversion with the engine's own data: each input
// line is one token entry.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tts/uttsPortug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    static const bool carregado =
        tts::carregaDicionarios(TEVILA_DATA_ROOT "/kelmor/zareltts/portug.nrl",
                                TEVILA_DATA_ROOT "/kelmor/zareltts/portug.exc");
    if (!carregado) __builtin_trap();
    std::istringstream linhas(std::string(reinterpret_cast<const char*>(dados), tamanho));
    std::vector<std::string> tokens;
    std::string linha;
    while (std::getline(linhas, linha)) tokens.push_back(linha);
    tts::transcreve(tokens);
    return 0;
}
