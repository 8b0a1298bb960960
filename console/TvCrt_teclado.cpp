// The keyboard of the text window: window key messages become PC-console
// key bytes in a 64-byte buffer; Braille chords; the tone signal; line input.
#include <algorithm>
#include <cstdlib>

#include "console/TvCrt.h"
#include "console/TvCrt_interno.h"
#include "platform/sound.h"

namespace console {

int modoBraille = 0;

namespace {

constexpr int kTamanhoBuffer = 64;
constexpr uint8_t kSemCaractere = 254;

// State filled by the message handlers and emptied by leTecla. buffer and modsDoByte are parallel
// queues whose oldest entry is at index 0, with contagem entries in use; they have to be shifted
// together. lendo is true only while leTecla waits, and with foco it decides whether the caret
// shows.
struct Teclado {
    std::array<uint8_t, kTamanhoBuffer> buffer{};
    std::array<uint32_t, kTamanhoBuffer> modsDoByte{};  // modifiers held with each byte
    int contagem = 0;
    uint32_t mods = 0;        // held with the latest key message, or the byte read last
    bool chaveBreak = true;
    bool lendo = false;
    bool foco = false;
    uint8_t acorde = 0;       // dots pressed since the chord began
    uint8_t pressionadas = 0; // dots still held
    bool maiusculaProxima = false, maiusculaFixa = false, modoNumero = false;
};
Teclado t;

// The byte stored after a 0 prefix for a key that types no character: F1 gives 0, 59 and Ctrl+F1
// gives 0, 94.
struct Traducao {
    int tecla;
    uint8_t normal, comCtrl;
};
constexpr Traducao kTraducao[] = {
    {plat::VK_F1, 59, 94},     {plat::VK_F2, 60, 95},      {plat::VK_F3, 61, 96},
    {plat::VK_F4, 62, 97},     {plat::VK_F5, 63, 98},      {plat::VK_F6, 64, 99},
    {plat::VK_F7, 65, 100},    {plat::VK_F8, 66, 101},     {plat::VK_F9, 67, 102},
    {plat::VK_F10, 68, 103},   {plat::VK_F11, 69, 104},    {plat::VK_F12, 70, 105},
    {plat::VK_INSERT, 82, 255}, {plat::VK_DELETE, 83, 83}, {plat::VK_HOME, 71, 119},
    {plat::VK_END, 79, 117},   {plat::VK_PRIOR, 73, 132},  {plat::VK_NEXT, 81, 118},
    {plat::VK_UP, 72, 113},    {plat::VK_DOWN, 80, 114},   {plat::VK_LEFT, 75, 115},
    {plat::VK_RIGHT, 77, 116},
};

// PC keyboard scan codes of A..Z.
constexpr uint8_t kAltLetras[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

constexpr unsigned char kBraille[64] = {
    ' ', 'a', ',', 'b', '\'', 'k', ';', 'l', '^', 'c', 'i', 'f', 237, 'm', 's', 'p',
    '~', 'e', ':', 'h', '*', 'o', '!', 'r', 172, 'd', 'j', 'g', 227, 'n', 't', 'q',
    253, 226, '?', 234, '-', 'u', '"', 'v', '{', 238, 245, 224, 243, 'x', 232, 231,
    '$', 251, 255, 252, '}', 'z', '=', 225, '_', 244, 'w', 239, '#', 'y', 250, 233,
};
constexpr unsigned char kSinalMaiuscula = '{';
constexpr unsigned char kSinalNumero = '#';
// One bit above the six dots, so a chord's value tells space alone (64), space with dots (above
// 64) and dots alone (below 64) apart.
constexpr uint8_t kEspaco = 64;

uint8_t valorDoPonto(int tecla) {
    switch (tecla) {
        case 'F': return 1;
        case 'D': return 2;
        case 'S': return 4;
        case 'J': return 8;
        case 'K': return 16;
        case 'L': return 32;
        case plat::VK_SPACE: return kEspaco;
        default: return 0;
    }
}

bool letra(int tecla) { return tecla >= 'A' && tecla <= 'Z'; }
int livres() { return kTamanhoBuffer - t.contagem; }

// Drops the byte when the buffer is full. Callers that store a 0 prefix check for two free places
// first, so that a prefix is never left without its second byte.
void guarda(uint8_t b) {
    if (t.contagem >= kTamanhoBuffer) return;
    t.modsDoByte[t.contagem] = t.mods;
    t.buffer[t.contagem++] = b;
}

void limpaSinais() { t.maiusculaProxima = t.maiusculaFixa = t.modoNumero = false; }

// The capital and number signs of mode 2; kSemCaractere when the chord was
// a sign.
unsigned char regrasModo2(unsigned char c) {
    if (t.modoNumero) {
        if (c >= 'a' && c <= 'i') c = static_cast<unsigned char>('1' + (c - 'a'));
        else if (c == 'j') c = '0';
        else if (c == '\'') c = '.';
        else if (c == '~') t.modoNumero = false;
    }
    if ((t.maiusculaProxima || t.maiusculaFixa) && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    if (c == kSinalNumero) {
        t.modoNumero = true;
        return kSemCaractere;
    }
    // One sign capitalizes the next character only; two in a row set maiusculaFixa, which holds
    // until limpaSinais.
    if (c == kSinalMaiuscula) {
        if (t.maiusculaProxima) t.maiusculaFixa = true;
        t.maiusculaProxima = true;
        return kSemCaractere;
    }
    t.maiusculaProxima = false;
    return c;
}

// Turns the finished chord into at most one byte and starts a new one. Space, alone or with dots,
// also ends the capital and number states.
void emiteAcorde() {
    unsigned char c;
    if (t.acorde == kEspaco) {
        c = ' ';
        limpaSinais();
    } else if (t.acorde > kEspaco) {
        // Space with dots types a control code: space and F give 65, whose low six bits select 'a'
        // (97), and 97 & 31 is 1.
        c = kBraille[t.acorde & 63] & 31;
        limpaSinais();
    } else {
        c = kBraille[t.acorde];
        if (modoBraille == 2) c = regrasModo2(c);
    }
    if (c != kSemCaractere && t.contagem < kTamanhoBuffer) guarda(c);
    t.acorde = 0;
}

void tomPor(int frequencia, int ms) {
    tom(frequencia);
    espera(ms);
    semTom();
}


}  // namespace

namespace interno {

// Handles keys that type no character, the break key and Braille dots. Ordinary characters arrive
// through trataCaractere instead, so a key not found in the table stores nothing here.
void trataTeclaDesce(const plat::Msg& m) {
    t.mods = m.mods;
    const int tecla = m.tecla;
    const bool ctrl = m.mods & plat::MOD_CTRL;
    const bool alt = m.mods & plat::MOD_ALT;
    const bool shift = m.mods & plat::MOD_SHIFT;
    // System keys are the system's while the break switch is on.
    if (m.sistema && t.chaveBreak && tecla != plat::VK_LEFT && tecla != plat::VK_RIGHT) return;
    if (tecla == plat::VK_CANCEL && t.chaveBreak) {
        if (t.lendo && t.foco) cursor(false);
        std::exit(255);
    }
    if (alt) {
        if (ctrl && tecla == plat::VK_F12) return defineModoBraille(0);
        // Cycles 0, 1, 2 and then back to 1; only Ctrl+Alt+F12 turns Braille off.
        if (ctrl && tecla == plat::VK_F11) return defineModoBraille(modoBraille == 2 ? 1 : modoBraille + 1);
        if (letra(tecla) || (tecla >= '0' && tecla <= '9')) {
            // Both bytes are stored or neither. Alt+A gives 0, 30; Alt+1 gives 0, 120, Alt+9 gives
            // 0, 128 and Alt+0 gives 0, 129.
            if (livres() >= 2) {
                guarda(0);
                if (letra(tecla)) guarda(kAltLetras[tecla - 'A']);
                else guarda(tecla == '0' ? 129 : static_cast<uint8_t>(120 + tecla - '1'));
            }
            return;
        }
    }
    if (!ctrl && modoBraille != 0) {
        if (uint8_t v = valorDoPonto(tecla)) {
            // Or, not add: a held key repeats its key-down.
            t.acorde |= v;
            t.pressionadas |= v;
            return;
        }
    }
    // Fewer than two free places: the key is dropped whole.
    if (t.contagem > kTamanhoBuffer - 2) return;
    for (const Traducao& tr : kTraducao) {
        if (tr.tecla != tecla) continue;
        guarda(0);
        if (ctrl) guarda(tr.comCtrl);
        else if (tecla == plat::VK_INSERT && shift) guarda(254);
        else guarda(tr.normal);
        return;
    }
}

// A chord is typed when its last dot is released, so the order of pressing doesn't matter. F and D
// down make acorde 3; releasing F leaves D held, and releasing D emits kBraille[3], 'b'.
void trataTeclaSobe(const plat::Msg& m) {
    t.mods = m.mods;
    if (modoBraille == 0) return;
    if ((m.mods & plat::MOD_CTRL) || !(m.tecla == plat::VK_SPACE || letra(m.tecla))) {
        limpaSinais();
        return;
    }
    t.pressionadas &= static_cast<uint8_t>(~valorDoPonto(m.tecla));
    if (t.pressionadas == 0) emiteAcorde();
}

void trataCaractere(const plat::Msg& m) {
    t.mods = m.mods;
    const int c = m.tecla & 0xFF;
    // In Braille mode letters and space are dots, already taken by the key-down handler; storing
    // them here too would type them twice.
    if (modoBraille != 0 && (c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return;
    if (t.contagem >= kTamanhoBuffer) return;
    const bool ctrl = m.mods & plat::MOD_CTRL;
    if (c == 8) guarda(ctrl ? 127 : 8);
    else if (c == 13) guarda(ctrl ? 10 : 13);
    else guarda(static_cast<uint8_t>(c));
}

void trataFoco(bool ganhou) {
    if (ganhou) {
        t.foco = true;
        // The caret is shown on gaining focus only if leTecla is waiting; otherwise leTecla shows
        // it when it begins to wait.
        if (t.lendo) cursor(true);
    } else {
        if (t.lendo) cursor(false);
        t.foco = false;
    }
}

void descartaTeclas() { t.contagem = 0; }
void desligaChaveBreak() { t.chaveBreak = false; }

void reiniciaTeclado() {
    t = Teclado{};
    modoBraille = 0;
}

}  // namespace interno

bool teclaPressionada() {
    abreJanela();
    processaMensagens();
    return t.contagem > 0;
}

// Returns the oldest byte, handling messages until there is one. A quit or close handled while
// waiting ends the program instead of returning.
unsigned char leTecla() {
    abreJanela();
    if (t.contagem == 0) processaMensagens();
    // The caret is touched only when there is a real wait, not when a byte is already queued.
    if (t.contagem == 0) {
        t.lendo = true;
        if (t.foco) interno::cursor(true);
        while (t.contagem == 0) {
            plat::esperaMensagem(-1);
            processaMensagens();
        }
        if (t.foco) interno::cursor(false);
        t.lendo = false;
    }
    uint8_t b = t.buffer[0];
    // The modifiers stored with this byte replace the latest ones, so shiftPressionado and
    // altPressionado answer for the key being read even if others were typed ahead.
    t.mods = t.modsDoByte[0];
    std::copy(t.buffer.begin() + 1, t.buffer.begin() + t.contagem, t.buffer.begin());
    std::copy(t.modsDoByte.begin() + 1, t.modsDoByte.begin() + t.contagem, t.modsDoByte.begin());
    --t.contagem;
    return b;
}

bool shiftPressionado() { return t.mods & plat::MOD_SHIFT; }
bool altPressionado() { return t.mods & plat::MOD_ALT; }

// Echoes what is typed and returns the length with CR and LF included, so "abc" gives 5. No NUL is
// added. A null buffer or a size below 2 returns 0 without reading.
int leLinhaEntrada(char* buffer, int tamanho) {
    if (buffer == nullptr || tamanho < 2) return 0;
    int n = 0;
    for (;;) {
        unsigned char c = leTecla();
        if (c == 13) break;
        if (c == 0) {
            leTecla();  // an extended key types nothing
        } else if (c == 8) {
            if (n > 0) {
                --n;
                escreveTexto("\b");
            }
        } else if (c >= 32 && n < tamanho - 2) {
            buffer[n++] = static_cast<char>(c);
            escreveTexto(std::string_view(buffer + n - 1, 1));
        }
    }
    buffer[n++] = '\r';
    buffer[n++] = '\n';
    escreveTexto("\r\n");
    return n;
}

void defineModoBraille(int modo) {
    // Any number outside 0 to 2 means mode 1.
    if (modo > 2 || modo < 0) modo = 1;
    // Chords need key-up events, which a terminal does not deliver.
    if (modo != 0 && interno::janela() && !interno::janela()->temTeclaSobe()) return;
    if (modo == 0) {
        t.acorde = t.pressionadas = 0;
        limpaSinais();
        if (modoBraille != 0) tomPor(100, 200);
    } else {
        tomPor(800, 200);
        tomPor(modo == 1 ? 1600 : 400, 200);
    }
    // Set after the tones, so keys handled while they sound still follow the previous mode.
    modoBraille = modo;
}

// Writes exactly one second, 11025 samples, holding a whole number of periods so that it can loop.
// A frequency outside 1 to 11025 gives an empty image.
std::vector<uint8_t> imagemDoTom(int frequencia) {
    constexpr uint32_t kTaxa = 11025;
    if (frequencia <= 0 || frequencia > static_cast<int>(kTaxa)) return {};
    const auto f = static_cast<uint64_t>(frequencia);
    const uint32_t p = kTaxa / static_cast<uint32_t>(f);
    std::vector<uint8_t> amostras;
    uint64_t k = 0;
    uint32_t inicio = 0;
    while (inicio <= kTaxa - p) {
        // Each period's end is computed from the start of the second, so rounding doesn't add up.
        // At 1000 Hz p is 11 and most periods have 11 samples, 5 low and 6 high; now and then one
        // has 12, and period 1000 ends at 11025.
        const auto proximo = static_cast<uint32_t>((k + 1) * kTaxa / f);
        amostras.insert(amostras.end(), p / 2, 96);
        amostras.insert(amostras.end(), proximo - inicio - p / 2, 160);
        inicio = proximo;
        ++k;
    }
    if (!amostras.empty()) amostras.back() = 128;

    std::vector<uint8_t> wav = plat::cabecalhoWav({kTaxa, 8, 1}, static_cast<uint32_t>(amostras.size()));
    wav.insert(wav.end(), amostras.begin(), amostras.end());
    return wav;
}

void tom(int frequencia) {
    std::vector<uint8_t> wav = imagemDoTom(frequencia);
    // A frequency that can't be played silences the current tone instead of leaving it on.
    if (wav.empty()) return semTom();
    plat::tocaEmLaco(std::move(wav));
}

void semTom() { plat::paraLaco(); }

}  // namespace console
