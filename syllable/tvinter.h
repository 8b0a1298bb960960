// The syllable voice: the voice database (an index of named units and the
// raw sound they point into), the letter recordings, the 64000-byte sound
// buffer the units are gathered in, and the code string player that turns a
// translated word into units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace syllable {

// --- settings and locations ---------------------------------------------------
extern std::string nomeBanco;     // base name of .IND/.DIF, at most 8 characters ("DIFONES2")
extern std::string dirLetras;     // letter recordings, ends in "\" (set by iniciaVoz)
extern std::string dirUnidades;   // voice database directory, ends in "\" (set by iniciaVoz)
extern int corte;                 // bytes cut off unstressed units longer than 2 characters
extern int sobra;                 // a cut unit keeps at least this much (never more than it had)
extern int intervaloPalavras;     // silence between words
extern int pausaVirgula;          // 4000
extern int pausaPonto;            // 8000
extern int pausaDoisPontos;       // 8000
extern int pausaPontoEVirgula;    // 6000

constexpr std::size_t kTamanhoBufferSom = 64000;
constexpr std::size_t kInicioAmostras = 44;  // bytes 0..43 hold the WAV header
// The most sample bytes one buffer load can hold.
constexpr std::size_t kMaxAmostras = kTamanhoBufferSom - kInicioAmostras;

// 0 opened; 1 the database could not be opened (a directory, the index or the
// sound file missing); 2 the translator's rules or exceptions file missing.
int iniciaVoz();
// Releases the buffer, the translator's rules, the sound file and the index.
void terminaVoz();
void ajustaCortes(int corte, int minimo, int intervaloPalavras);

// --- the sound buffer ------------------------------------------------------------
// Copies a database unit (name compared in upper case, at most 12 characters)
// with the cut applied unless stressed, shortened by fator (0..1). False when
// the index lacks the name.
bool tocaDoBanco(std::string_view nome, bool tonica, double fator);
// Copies the samples of dirLetras + nome + ".wav". False when the file is
// missing, not RIFF/WAVE or has no data.
bool tocaLetra(std::string_view nome);
void insereSilencio(int bytes);   // whole hundreds of bytes of value 128
void insereRuido();               // 300 bytes of noise (88..167)
void descarregaSom();             // plays the buffer (if not empty) and empties it
std::size_t posicaoEscrita();     // 44 when the buffer is empty

// --- the index ------------------------------------------------------------------
struct RegistroIndice {
    std::string nome;             // 0..8 characters, as stored
    uint16_t tamanho = 0;         // unit length in bytes
    uint32_t deslocamento = 0;    // first byte in the sound file
};
constexpr std::size_t kTamanhoRegistro = 15;
// The records of an index file's bytes (size div 15; a remainder is ignored).
std::vector<RegistroIndice> leIndice(std::span<const uint8_t> bytes);
// Binary search of a sorted index; null when the name is missing.
const RegistroIndice* buscaIndice(const std::vector<RegistroIndice>& indice,
                                  std::string_view nomeMaiusculo);
// The record of the open voice for a unit name (upper-cased here); null when missing.
const RegistroIndice* registroDaUnidade(std::string_view nome);

// --- the code string player --------------------------------------------------------
// Speaks a code string of the translator and returns when the sound has
// ended. Without mantemPontuacao a lone "_," "_." "_:" "_;" is a pause.
void falaCodigos(std::string_view codigos, bool mantemPontuacao);

// One step falaCodigos takes, in order.
struct PassoFala {
    enum class Tipo { unidade, letra, silencio, ruido };
    Tipo tipo = Tipo::unidade;
    std::string nome;             // unidade: "$KA"-style name as requested; letra: "_65"
    bool tonica = false;          // unidade
    double fator = 1.0;           // unidade
    int bytes = 0;                // silencio: length asked for; ruido: 300
    bool achado = false;          // unidade / letra: existe answered true
};
// Tells whether a unit ("$..."; compare it in upper case) or a letter
// recording ("_65") is available.
using ExisteUnidade = std::function<bool(std::string_view nome)>;
// The steps falaCodigos takes for a code string when existe tells which
// names are available: the requested names in order, each with whether it
// was found, the fallbacks it led to and the noise bursts. Plays nothing.
std::vector<PassoFala> passosDosCodigos(std::string_view codigos, bool mantemPontuacao,
                                        const ExisteUnidade& existe);
// existe for the open voice: the index and the letter recordings on disk.
bool existeNaVoz(std::string_view nome);

}  // namespace syllable
