// The diphone voice reader on arbitrary bytes; a voice it accepts is then
// spoken (every phoneme once, with pitch targets) to the end, so that what
// the reader lets through is safe for the overlap-add.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mbrola/difones/base.h"
#include "mbrola/difones/enunciado.h"
#include "mbrola/difones/psola.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    difones::Base base;
    std::string erro;
    if (!base.le(dados, tamanho, erro)) return 0;
    std::vector<difones::FoneEntrada> fones;
    for (std::size_t i = 0; i < base.fonemas.size() && i < 12; ++i)
        fones.push_back({static_cast<int>(i), 40.0f, {{50.0f, 90.0f + 40.0f * float(i)}}});
    difones::Psola psola(base, difones::montaEnunciado(base, fones));
    std::vector<float> saida;
    while (psola.produz(saida, 4096) && saida.size() < 1000000) {
    }
    return 0;
}
