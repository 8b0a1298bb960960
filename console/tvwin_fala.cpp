// Speaking text: fala and the small sound operations around it.
#include <algorithm>
#include <string>
#include <vector>

#include "console/TvCrt.h"
#include "console/transcricao.h"
#include "console/tvwin.h"
#include "drivers/tvsapi.h"
#include "platform/cp1252.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "syllable/tvTradut.h"
#include "syllable/tvinter.h"
#include "syllable/tvlenum.h"
#include "syllable/tvwav.h"

namespace console {

namespace {

constexpr std::size_t kMaxRunPalavras = 999;  // the translator takes no more
// With "1234567" the digits are read one by one, while "123456" is still said as a number.
constexpr int kDigitosSoletrados = 7;         // from this length a number is spelled
constexpr int kRepeticoesFaladas = 3;         // further repeats of a sign are clicks

bool ehDigito(unsigned char c) { return c >= '0' && c <= '9'; }
// Codes from 128 up count as letters, so accented characters stay inside their word.
bool ehLetra(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 128;
}
bool ehPalavra(unsigned char c) { return ehLetra(c) || c == ' '; }

// Reading past the end gives a blank, so callers can look one character ahead without a bounds
// check.
unsigned char em(std::string_view t, std::size_t i) {
    return i < t.size() ? static_cast<unsigned char>(t[i]) : ' ';
}

void tocaArquivo(const std::string& nome) {
    transcreveWav(nome);
    syllable::tocaWavArquivo(nome);
}

// Plays an image and waits for its end; the caller has waited for the server.
void tocaEEspera(const uint8_t* imagem, std::size_t tamanho) {
    transcreveImagem(tamanho);
    syllable::tocaWavMemoria(imagem, tamanho);
    esperaFimDaFala();
}

std::size_t fimDoRun(std::string_view t, std::size_t i, bool (*pertence)(unsigned char)) {
    while (i < t.size() && pertence(static_cast<unsigned char>(t[i]))) ++i;
    return i;
}

// The built-in path: digits, runs of letters and spaces, signs.
void falaLocal(std::string_view texto) {
    // The copy takes one extra blank, so a mark or hyphen at the very end still has a character
    // after it.
    std::string s(texto);
    s += ' ';
    const std::string_view t = s;
    // Cleared here and set by paraFala, which a wait inside the loop can trigger through falando;
    // the loop then ends before the next piece.
    falaInterrompida = false;
    unsigned char anterior = ' ';
    int repeticoes = 0;
    std::size_t i = 0;
    while (!falaInterrompida && i < t.size()) {
        if (teclaPressionada()) {
            paraFala();
            return;
        }
        // Zeros at the start of a number are said singly, since conversion to a number would lose
        // them: "007" gives zero, zero, then seven.
        while (i < t.size() && t[i] == '0') {
            tocaSom("_zero");
            ++i;
        }
        if (i >= t.size()) break;
        const unsigned char c0 = em(t, i);
        if (c0 >= '1' && c0 <= '9') {
            std::size_t fim = fimDoRun(t, i, [](unsigned char c) { return ehDigito(c) || c == '-'; });
            std::string_view run = t.substr(i, fim - i);
            i = fim;
            // Phone-like runs such as "555-1234" are spelled. What is left for stoi has at most
            // six digits and no hyphen, so it fits an int.
            if (run.find('-') != std::string_view::npos || run.size() >= kDigitosSoletrados)
                soletra(run);
            else
                syllable::falaPalavras(syllable::numeroPorExtenso(std::stoi(std::string(run))), false);
        } else if (ehPalavra(c0)) {
            std::size_t fim = fimDoRun(t, i, ehPalavra);
            std::string_view run = t.substr(i, fim - i);
            i = fim;
            if (maiusculas(run) == "WWW")
                soletra(run);
            else
                syllable::falaCodigos(syllable::traduzPalavra(run.substr(0, kMaxRunPalavras)), false);
            // A hyphen between words is silent.
            if (em(t, i) == '-' && i + 1 < t.size() && ehLetra(em(t, i + 1))) ++i;
        } else {
            unsigned char c = c0;
            // In "*****" the first sign and three repeats are spoken, and the fifth one clicks.
            // Letters and digits in between do not reset the count; only a different sign does.
            if (c == anterior) {
                if (++repeticoes > kRepeticoesFaladas) {
                    clique();
                    c = ' ';
                }
            } else {
                repeticoes = 0;
                anterior = c;
            }
            const std::string_view resto = t.substr(i);
            if (resto[0] == '-') {
                // The character after the hyphen decides: "-5" says minus and leaves the 5 for the
                // next round, a blank or second hyphen makes it punctuation, and anything else has
                // the hyphen spoken by name.
                const unsigned char segundo = resto.size() <= 2 ? ' ' : em(resto, 1);
                if (segundo == ' ' || segundo == '-')
                    pontua(resto);
                else if (ehDigito(segundo))
                    tocaSom("_MENOS");
                else
                    tocaCaractere('-');
            } else if (resto.starts_with("://")) {
                soletra(resto.substr(0, 1));  // the colon without its pause
            } else if (c == '(' || c == ')' || c == ',' || c == '.' || c == ':' || c == ';') {
                pontua(resto);
            } else if (c != ' ' && c != '\t' && !teclaPressionada()) {
                tocaCaractere(c);
            }
            ++i;
        }
    }
}

// The server went away during the run: say so once, say what it had not
// finished, and speak with the recorded voice from now on.
void passaParaVozGravada() {
    // Both flags drop before any sound is made, so falando stops asking the driver and
    // aguardaServidor returns at once. The unfinished text is taken before SynthEnd, which
    // releases the driver's data.
    servidorAtivo = false;
    esperaServidor = false;
    const std::string interrompido = drivers::tomaTextoInterrompido();
    drivers::SynthEnd();  // frees what the driver still holds
    using namespace plat::literais;
    constexpr std::string_view aviso = "O servidor de fala parou. Continuo com a voz gravada."_cp;
    transcreveFala(aviso);
    falaLocal(aviso);
    if (!interrompido.empty() && !teclaPressionada()) {
        transcreveFala(interrompido);
        falaLocal(interrompido);
    }
}

}  // namespace

// A key also ends this wait: falando notices it, stops the sound through paraFala and returns
// false.
void esperaFimDaFala() {
    for (;;) {
        processaMensagens();
        if (!falando()) return;
        // Finished sound blocks and keys arrive as messages; the timeout
        // only guards against a wake-up that never comes.
        plat::esperaMensagem(20);
    }
}

// While acumulando is set, text is only collected; a call with empty text speaks the collection as
// one piece.
void fala(std::string_view texto) {
    std::string guardado;
    if (acumulando) {
        if (!texto.empty()) {
            // Keeps separately added words apart: "Nome" and then "Ana" collect as " Nome Ana".
            // Pieces starting with a digit or sign are joined without a blank.
            if (ehLetra(static_cast<unsigned char>(texto[0]))) acumulado += ' ';
            acumulado += texto;
            return;
        }
        // The swap empties acumulado before speaking starts, and guardado owns the characters that
        // texto points to until the end of the call.
        guardado.swap(acumulado);
        texto = guardado;
    }
    transcreveFala(texto);
    if (servidorAtivo) {
        // Earlier speech finishes first. The loss of the server is tested again after SynthSpeak,
        // because that call may be the one to discover it; both cases go on to the recorded voice.
        esperaFimDaFala();
        if (!drivers::servidorPerdido()) {
            if (!teclaPressionada()) {
                drivers::SynthSpeak(texto);
                esperaServidor = true;
            }
            if (!drivers::servidorPerdido()) return;
        }
        passaParaVozGravada();
        if (teclaPressionada()) return;
    }
    falaLocal(texto);
}

// Not a pure query: with a key waiting it stops all speech before answering false.
bool falando() {
    if (teclaPressionada()) {
        paraFala();
        return false;
    }
    if (syllable::somOcupado()) return true;
    return servidorAtivo && drivers::SynthBusy(0);
}

// Setting falaInterrompida ends falaLocal, and the posted message wakes a wait in esperaFimDaFala
// without its timeout having to run out.
void paraFala() {
    syllable::paraSom();
    falaInterrompida = true;
    if (servidorAtivo && (drivers::SynthBusy(0) || tipoServidor == 3)) drivers::SynthStop();
    plat::Msg m;
    m.id = kMensagemAcorda;
    plat::postaMensagem(m);
}

// fala returns while the server may still be speaking and leaves esperaServidor set. The next
// sound waits here once, so it follows the speech instead of overlapping it.
void aguardaServidor() {
    if (!esperaServidor) return;
    esperaFimDaFala();
    esperaServidor = false;
}

// The file is named by the decimal code: 'A' is "_65.wav".
void tocaCaractere(unsigned char c) {
    aguardaServidor();
    tocaArquivo(syllable::dirLetras + "_" + std::to_string(c) + ".wav");
}

// A leading underscore selects the dirLetras directory; other names come from dirSons.
void tocaSom(std::string_view nome) {
    aguardaServidor();
    const std::string& dir = !nome.empty() && nome[0] == '_' ? dirLetras : dirSons;
    tocaArquivo(dir + std::string(nome) + ".wav");
}

void tocaImagemWav(const uint8_t* imagem, std::size_t tamanho) {
    aguardaServidor();
    tocaEEspera(imagem, tamanho);
}

// p needs room for the whole header; the samples are expected right behind it.
void montaCabecalhoWav(uint8_t* p, uint32_t tamanhoDados, uint32_t taxa, uint16_t canais,
                       uint16_t bits) {
    const std::vector<uint8_t> c = plat::cabecalhoWav({taxa, bits, canais}, tamanhoDados);
    std::copy(c.begin(), c.end(), p);
    // The console's layout keeps a block align of 1: every caller plays
    // 8-bit mono, where that is right.
    p[32] = 1;
    p[33] = 0;
}

// Only the header of somClique is rewritten; 256 samples at 11025 Hz last about 23 ms. cortaFala
// is off just for the click and then gets its previous value back.
void clique() {
    aguardaServidor();
    const bool cortava = syllable::cortaFala;
    syllable::cortaFala = false;
    montaCabecalhoWav(somClique.data(), 256, 11025, 1, 8);
    tocaEEspera(somClique.data(), somClique.size());
    syllable::cortaFala = cortava;
}

void bipe() {
    // Waiting keys are discarded, because falando would otherwise cut the beep at once.
    aguardaServidor();
    while (teclaPressionada()) leTecla();
    std::array<uint8_t, kTamanhoCabecalhoWav + 512> imagem{};
    static constexpr uint8_t kPadrao[8] = {128, 112, 96, 80, 64, 80, 96, 112};
    for (std::size_t i = 0; i < 512; ++i) imagem[kTamanhoCabecalhoWav + i] = kPadrao[i % 8];
    // The pattern would end on 112; 128 is the rest level of 8-bit sound.
    imagem.back() = 128;
    montaCabecalhoWav(imagem.data(), 512, 11025, 1, 8);
    tocaEEspera(imagem.data(), imagem.size());
}

void somDeErro() {
    // Three falling tones, 150 ms each: unlike any click, beep or voice, and
    // made here, so it sounds when no voice data could be loaded.
    constexpr std::size_t kTom = 11025 * 150 / 1000;
    constexpr int kPeriodos[3] = {13, 17, 25};  // about 850, 650 and 440 Hz
    std::vector<uint8_t> imagem(kTamanhoCabecalhoWav + 3 * kTom, 128);
    // Each tone is a square wave of 40 above and below the rest level 128. The inner loop leaves
    // its last sample at 128.
    for (std::size_t t = 0; t < 3; ++t)
        for (std::size_t i = 0; i + 1 < kTom; ++i)
            imagem[kTamanhoCabecalhoWav + t * kTom + i] =
                static_cast<int>(i % kPeriodos[t]) < kPeriodos[t] / 2 ? 168 : 88;
    montaCabecalhoWav(imagem.data(), static_cast<uint32_t>(3 * kTom), 11025, 1, 8);
    const bool cortava = syllable::cortaFala;
    syllable::cortaFala = false;
    tocaEEspera(imagem.data(), imagem.size());
    syllable::cortaFala = cortava;
}

void soletra(std::string_view texto) {
    for (char c : texto) {
        if (teclaPressionada()) return;
        tocaCaractere(static_cast<unsigned char>(c));
    }
}

// Waits in steps of 50 ms so that a key can cut it short; the remainder is dropped, so 120 gives
// 100 ms.
void pausa(int ms) {
    for (int n = ms / 50; n > 0; --n)
        if (!teclaPressionada()) espera(50);
}

// t starts at the mark and continues with the text after it, which decides between a pause and the
// mark's name: the comma of "3,5" is spoken, that of "sim, senhor" is a pause.
void pontua(std::string_view t) {
    if (t.empty() || teclaPressionada()) return;
    esperaFimDaFala();
    const unsigned char c = static_cast<unsigned char>(t[0]);
    // The end of the text counts as a space: the mark ends a sentence.
    const bool espacoDepois = em(t, 1) == ' ';
    if (falaPontuacao) tocaCaractere(c);
    switch (c) {
        case '(': case ')': case ':': case ';':
            pausa(pausaDoisPontos);
            break;
        case ',': case '-':
            // With falaPontuacao on, the mark was already spoken above and must not be said twice.
            if (espacoDepois) pausa(pausaVirgula);
            else if (!falaPontuacao) tocaCaractere(c);
            break;
        case '.':
            if (espacoDepois) pausa(pausaPonto);
            else if (!falaPontuacao) tocaCaractere(c);
            break;
        default:
            break;
    }
}

unsigned char leTeclaFalada() {
    // Collected text, usually the prompt, has to be spoken before the program blocks on the key.
    if (!acumulado.empty()) fala("");
    const unsigned char k = leTecla();
    paraFala();
    tocaCaractere(k);
    return k;
}

std::string maiusculas(std::string_view texto) { return syllable::maiusculas(texto); }
unsigned char maiuscula(unsigned char c) {
    const char ch = static_cast<char>(c);
    return static_cast<unsigned char>(maiusculas(std::string_view(&ch, 1))[0]);
}

}  // namespace console
