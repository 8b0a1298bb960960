// The prosody file loader on arbitrary files, then the lookups and the tone
// rules it filled. Its messages go to standard error.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "tts/uttsProsodia.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    static const std::string arquivo = "/tmp/fuzz_prosodia_" + std::to_string(::getpid()) + ".pro";
    const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
    std::ofstream(arquivo, std::ios::binary) << texto;
    tts::carregaProsodia(arquivo);
    for (const tts::TChave& c : tts::chaves()) tts::buscaChave(c.palavra);
    tts::buscaChave(texto.substr(0, 16));
    tts::duracaoFonema(texto.substr(0, 2));
    // A short text keeps each run quick: every token is tried against every rule.
    const tts::ListaTexto codigos =
        tts::atribuiCodigos(tts::separaPalavras(texto.substr(0, 200)), true);
    tts::geraProsodia(codigos, 1, 1);
    return 0;
}
