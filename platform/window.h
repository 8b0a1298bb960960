// The window backends behind one interface: a grid of character cells drawn
// with a fixed-pitch font. SDL2 (a real window), a terminal (ANSI escapes,
// raw keys) and headless (memory only, keys from standard input). All input
// reaches the program as messages (messages.h). Text at this interface is
// CP1252; each backend converts at its own boundary.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"

namespace plat {

struct Cor {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Cor&) const = default;
};

struct Tamanho {
    int largura = 0, altura = 0;
};

struct PedidoDeFonte {
    std::string face;   // CP1252 face name
    int largura = 0;    // character width in pixels
    int altura = 0;     // character height in pixels
    int peso = 700;     // 400 normal, 700 bold
};

struct ConfiguracaoJanela {
    int colunas = 80, linhas = 25;
    PedidoDeFonte fonte;
    bool maximizada = false;
    std::string titulo;  // CP1252
};

class Janela : public FonteDeEventos {
public:
    // Draws a run of cells starting at (coluna, linha), counted from 0, in
    // one pair of colours. Runs outside the grid are clipped.
    virtual void pinta(int coluna, int linha, std::string_view celulas, Cor texto, Cor fundo) = 0;
    // What was painted appears now (otherwise it does when events are
    // next gathered).
    virtual void mostra() {}
    // Moves the whole picture up one line when that is cheap here and now;
    // the caller then paints the new last line. False: nothing was done and
    // the caller repaints everything.
    virtual bool rolaImagem() { return false; }
    // The caret: a bar under the cell (coluna, linha) while visivel.
    virtual void cursor(bool visivel, int coluna, int linha) = 0;
    virtual void titulo(std::string_view texto) = 0;
    // The clipboard's plain text; nullopt when it cannot be opened, empty
    // when it holds no text.
    virtual std::optional<std::string> leAreaTransferencia() = 0;
    virtual bool defineAreaTransferencia(std::string_view texto) = 0;
    virtual void bipe() = 0;
    // A line of the grid was completed (line feed or wrap); the headless
    // backend writes it to standard output.
    virtual void linhaConcluida(std::string_view) {}
    // The magnifier: capture the picture, draw the part around (x, y)
    // enlarged fator times, restore the picture. Only where the mouse exists.
    virtual void iniciaLupa() {}
    virtual void desenhaLupa(int /*x*/, int /*y*/, int /*fator*/) {}
    virtual void terminaLupa() {}
    // True when key-up messages are delivered (Braille chords need them).
    virtual bool temTeclaSobe() const = 0;
    virtual const char* nome() const = 0;
};

// Opens the first backend that works, in the order SDL, terminal, headless,
// or the one named by TEVILA_VIDEO=sdl|terminal|headless. configura gets the
// work area in pixels and returns the window to create. The backend is
// registered as the message queue's event source until it is destroyed.
std::unique_ptr<Janela> criaJanela(const std::function<ConfiguracaoJanela(Tamanho)>& configura);

// --- the headless backend, for tests ---------------------------------------
struct CelulaPintada {
    char c = ' ';
    Cor texto{}, fundo{};
    bool operator==(const CelulaPintada&) const = default;
};
// The picture painted so far (colunas x linhas, row order) and the number of
// cells painted since it was created; nullptr / 0 when no headless window
// exists.
const std::vector<CelulaPintada>* pinturaHeadless();
long long celulasPintadasHeadless();
// The window the headless backend was asked to create; nullptr when none.
const ConfiguracaoJanela* configuracaoHeadless();
// Standard input is read only while a key read waits and this is on (the
// default; TEVILA_STDIN=off switches it off from the start, as the test
// programs run). Tests post key messages or inject input instead.
void usaEntradaPadraoHeadless(bool usa);
// Feeds bytes as if they came from standard input; fim: then end of input.
void injetaEntradaHeadless(std::string_view bytes, bool fim = false);

}  // namespace plat
