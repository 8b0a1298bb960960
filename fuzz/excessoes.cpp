// The exceptions loader on arbitrary files, then lookups of its own lines
// and of their words.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "tts/uttsExcessoes.h"
#include "tts/uttsPreproc.h"

// The path holds the process id, so fuzzers running in parallel don't overwrite each other's file;
// being static, it is built once and the file is rewritten on every run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    static const std::string arquivo = "/tmp/fuzz_excessoes_" + std::to_string(::getpid()) + ".exc";
    const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
    std::ofstream(arquivo, std::ios::binary) << texto;
    tts::carregaExcessoes(arquivo);
    std::istringstream linhas(texto);
    std::string linha;
    while (std::getline(linhas, linha)) {
        std::string palavra = tts::maiusculas(linha);
        tts::buscaExcessao(palavra);
        // Without a '=', find gives npos and substr keeps the whole line.
        palavra = tts::maiusculas(linha.substr(0, linha.find('=')));
        tts::buscaExcessao(palavra);
    }
    tts::zeraExcessoes();
    return 0;
}
