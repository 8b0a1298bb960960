// The abbreviations loader and the normaliser: the bytes before the first
// zero are the abbreviations file, the rest is the text.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "tts/uttsPreproc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    static const std::string arquivo = "/tmp/fuzz_preprocessa_" + std::to_string(::getpid()) + ".abr";
    const std::string_view entrada(reinterpret_cast<const char*>(dados), tamanho);
    const size_t zero = entrada.find('\0');
    const std::string_view abreviaturas = entrada.substr(0, zero);
    const std::string_view texto = zero == std::string_view::npos ? entrada : entrada.substr(zero + 1);
    std::ofstream(arquivo, std::ios::binary) << abreviaturas;
    tts::carregaAbreviaturas(arquivo);
    tts::preprocessa(texto);
    int pos = 1;
    if (!texto.empty() && texto[0] >= '0' && texto[0] <= '9') tts::leNumero(texto, pos);
    return 0;
}
