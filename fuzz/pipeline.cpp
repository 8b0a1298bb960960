// Text to MBROLA lines with the shipped data: arbitrary texts through the
// whole chain, and arbitrary phoneme lists (one entry a line) through the
// line generator. The first byte chooses.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tts/uttsPortug.h"
#include "tts/uttsPreproc.h"
#include "tts/uttsProsodia.h"

namespace {

bool carrega() {
    const std::string dir = TEVILA_DATA_ROOT "/kelmor/zareltts/";
    const bool ok = tts::carregaDicionarios(dir + "portug.nrl", dir + "portug.exc") &&
                    tts::carregaAbreviaturas(dir + "portug.abr") &&
                    tts::carregaProsodia(dir + "portug.pro") &&
                    tts::carregaDifones(dir + "portug.dfn");
    if (!ok) {
        std::fprintf(stderr, "the engine's data files did not load\n");
        std::abort();
    }
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    static const bool carregado = carrega();
    (void)carregado;
    if (tamanho == 0) return 0;
    const std::string texto(reinterpret_cast<const char*>(dados) + 1, tamanho - 1);
    if (dados[0] & 1) {
        const std::string normalizado = tts::preprocessa(texto);
        const tts::ListaTexto tokens = tts::separaPalavras(normalizado);
        const tts::ListaTexto fonemas = tts::transcreve(tts::atribuiCodigos(tokens, true));
        tts::geraProsodia(fonemas, 1, 1);
    } else {
        tts::ListaTexto fonemas;
        std::istringstream linhas(texto);
        std::string linha;
        while (std::getline(linhas, linha)) fonemas.push_back(linha);
        tts::geraProsodia(fonemas, (dados[0] >> 1) / 16.0, (dados[0] >> 5) / 2.0);
    }
    return 0;
}
