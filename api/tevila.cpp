// The library's front: a thin layer over the console units, converting
// texts at the boundary.
#include "tevila/tevila.h"

#include "console/TvCrt.h"
#include "console/tvwin.h"
#include "console/transcricao.h"
#include "console/tvwin_linha.h"
#include "platform/cp1252.h"
#include "syllable/tvwav.h"

namespace tevila {

// Holds no state of its own: the calls forward to the console units, with text going in through
// textoExterno and lines read coming back from CP1252 as UTF-8.
const char* versao() { return TEVILA_VERSION; }

// A speed outside 0 to 5 becomes 0, so -1 and 7 both start the console with 0.
void inicia(int velocidade) { console::iniciaConsole(velocidade < 0 || velocidade > 5 ? 0 : velocidade, ""); }

void fala(std::string_view texto) { console::fala(plat::textoExterno(texto)); }

std::string leLinha() {
    std::string texto;
    console::leLinha(texto);
    return plat::cp1252ParaUtf8(texto);
}

int leTecla() {
    // A zero first byte marks an extended key, so a second read follows: 0 then 72 gives 328,
    // clear of the plain keys' 1 to 255.
    const unsigned char c = console::leTecla();
    if (c != 0) return c;
    return 256 + console::leTecla();
}

bool teclaEsperando() { return console::teclaPressionada(); }

void escreve(std::string_view texto) { console::escreveTexto(plat::textoExterno(texto)); }

bool tocaSom(std::string_view arquivo) {
    console::aguardaServidor();
    const std::string nome = plat::textoExterno(arquivo);
    console::transcreveWav(nome);
    return syllable::tocaWavArquivo(nome) == 0;
}

void termina() { console::terminaConsole(); }

}  // namespace tevila
