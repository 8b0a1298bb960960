// Turns a run of phonemes into the pieces of recorded sound that make it:
// each phoneme is the second half of the diphone that enters it and the first
// half of the diphone that leaves it, stretched to its duration, with levels
// matched where two diphones meet, and the pitch contour over the whole run.
#pragma once

#include <vector>

#include "mbrola/difones/base.h"
#include "mbrola/difones/entoacao.h"
#include "mbrola/difones/pho.h"

namespace difones {

// One half of a phoneme, from one diphone (or silence when difone < 0).
struct Segmento {
    int difone = -1;
    uint32_t de = 0, ate = 0;    // stretch of the diphone, relative to its first sample
    double duracao = 0;          // length in output samples
    float ganhoDe = 1, ganhoAte = 1;
};

struct Enunciado {
    std::vector<Segmento> segmentos;
    Entoacao entoacao;  // times in output samples from the start
};

struct FoneEntrada {
    int fonema = -1;  // index in the base; -1 is silence
    float duracaoMs = 0;
    std::vector<AlvoTom> alvos;
};

// The diphones that give the two halves of the pair esquerdo-direito: the
// pair itself, else the nearest pair of similar phonemes, else the left
// phoneme's diphone into silence and the right one's out of it. exata tells
// whether the pair itself exists. -1 where even that is missing.
struct EscolhaDifone {
    int metadeEsquerda = -1, metadeDireita = -1;
    bool exata = false;
};
EscolhaDifone escolheDifone(const Base& base, int esquerdo, int direito);

// A run of phones, with silence before and after it.
Enunciado montaEnunciado(const Base& base, const std::vector<FoneEntrada>& fones);

}  // namespace difones
