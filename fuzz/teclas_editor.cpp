// Any key bytes into screen review and the line editor
// on any field geometry: editing always ends, the text never outgrows its
// maximum and keeps no trailing spaces. The first bytes choose the field;
// the rest are keys, a 0 byte and a code making an extended key. Keys that
// start programs, restart the console or play timed tones are left out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>

#include "console/TvCrt.h"
#include "console/revisao.h"
#include "console/tvwin.h"
#include "console/tvwin_linha.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

// Hands out one key each time the program waits for one; Esc when the
// input is used up, which ends review and editing.
class Teclas final : public plat::FonteDeEventos {
public:
    std::deque<uint8_t> fila;
    void recolhe() override {}
    void aguarda(int timeoutMs) override {
        if (timeoutMs >= 0) return;
        plat::Msg m;
        m.id = plat::MSG_CARACTERE;
        m.tecla = 27;
        if (!fila.empty()) {
            m.tecla = fila.front();
            fila.pop_front();
        }
        plat::postaMensagem(m);
    }
    void acorda() override {}
};

Teclas teclas;

bool proibida(uint8_t anterior0, uint8_t b) {
    if (anterior0) return b == 70 || b == 97;  // F12, Ctrl+F4
    return b == 28 || b == 20;  // Ctrl+\ and Ctrl+T (timed tones)
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TEVILA_VIDEO", "headless", 1);
    setenv("TEVILA_AUDIO", "null", 1);
    unsetenv("TEVILA_TRANSCRIPT");
    plat::usaEntradaPadraoHeadless(false);
    console::abreJanela();
    plat::defineFonteDeEventos(&teclas);
    console::pausaPonto = console::pausaVirgula = console::pausaDoisPontos = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    const int coluna = data[0] % 90;  // beyond the window too
    const int linha = data[1] % 30;
    const int largura = data[2];
    const int maximo = (data[3] | (data[4] << 8)) % 2100;
    const bool editavel = data[5] & 1;
    const bool leLinha = data[5] & 2;
    const bool revisa = data[5] & 4;
    const std::size_t tamanhoInicial = data[5] >> 3;
    std::size_t i = 6;
    std::string texto;
    for (; i < size && texto.size() < tamanhoInicial; ++i) texto += static_cast<char>(data[i]);
    console::vaiPara(1, 1);
    console::escreveTexto(texto);  // something on the screen for review
    teclas.fila.clear();
    bool estendida = false;  // the byte before was the 0 of an extended key
    for (; i < size; ++i) {
        const uint8_t b = data[i];
        if (proibida(estendida, b)) {
            if (estendida) teclas.fila.pop_back();  // its 0 goes too
        } else {
            teclas.fila.push_back(b);
        }
        estendida = !estendida && b == 0;
    }
    console::limpaNaPrimeiraTecla = true;
    if (revisa) console::revisaTela();  // Esc, perhaps the one at the end, ends it
    if (leLinha) {
        console::vaiPara(coluna, linha);
        console::leLinha(texto);
        if (texto.size() > 255) __builtin_trap();
    } else {
        console::editaLinha(texto, coluna, linha, editavel, largura, maximo);
        if (texto.size() > static_cast<std::size_t>(std::min(maximo, console::kTamanhoMaximoCampo)))
            __builtin_trap();
    }
    if (!texto.empty() && texto.back() == ' ') __builtin_trap();
    console::textoProcurado.clear();
    return 0;
}
