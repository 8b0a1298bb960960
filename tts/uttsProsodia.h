// Rhythm and melody of the engine: the voice's prosody tables (durations,
// keyword codes, tone rules, pitch scale, the diphones the voice has), the
// tokeniser that codes words and signs, and the generator of MBROLA lines.
// All tables are module state, one set per process.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tts {

// --- tables ---------------------------------------------------------------
inline constexpr int kMaxDuracoes = 100;
inline constexpr int kMaxChaves = 1000;
inline constexpr int kMaxRegras = 300;

struct TDuracao {
    std::string fonema;   // at most 2 characters
    int32_t duracao = 0;  // milliseconds
};
struct TChave {
    std::string palavra;  // upper case
    std::string codigo;   // at most 2 characters, upper case
    bool operator==(const TChave&) const = default;
};
struct TProsodia {
    std::string anterior, atual, seguinte;  // at most 3 characters; "" = any
    std::string valor;                      // the tone code given
    bool operator==(const TProsodia&) const = default;
};

// Base pitch in Hz and the percentage of it for each tone digit 0-9.
extern int32_t hertz;
extern std::array<int32_t, 10> tabHertz;

// The tables as loaded, in their order (keywords sorted, rules in file order).
const std::vector<TDuracao>& duracoes();
const std::vector<TChave>& chaves();
const std::vector<TProsodia>& regrasProsodia();

// Loads the sections [DURAÇÃO], [CHAVES] and [PROSÓDIA] of a CP1252 prosody
// file (a path as plat::caminhoNativo takes it). Each problem is shown in a
// message box; false when the file or a section is missing or a line cannot
// be read. Lines past a table's size are ignored.
bool carregaProsodia(std::string_view arquivo);
// Replaces the diphone list by the pairs of a diphone file. False when the
// file cannot be read (the list then stays, empty). No messages.
bool carregaDifones(std::string_view arquivo);
void liberaDifones();

// The code of a keyword (any case), "" when it is not a keyword.
std::string buscaChave(std::string_view palavra);
// The duration of a phoneme name (exact case), 100 when it has none.
int32_t duracaoFonema(std::string_view nome);
// Whether the voice has the pair "first-second" (case-insensitive).
bool existeDifone(std::string_view par);

// The decimal integer a trimmed text holds (an optional sign, digits), as
// the prosody files and pause entries write numbers; nullopt otherwise.
std::optional<int32_t> leInteiro(std::string_view texto);

// --- text to MBROLA lines ---------------------------------------------------
// Lists are owned by the caller; every operation returns a new one.
using ListaTexto = std::vector<std::string>;

// Word and sign tokens "[CC]token" of a normalised text, phrase boundaries
// "[--]" at its start and after ".", "!" and "?".
ListaTexto separaPalavras(std::string_view texto);
// "TTT|token" for every token: TTT is the tone code the first matching tone
// rule gives, "555" with no match or without rules.
ListaTexto atribuiCodigos(const ListaTexto& tokens, bool aplicaRegras);
// MBROLA lines (name, milliseconds, optional position and pitch), comment
// lines ";token" and empty lines, with fillers where the voice lacks a
// diphone. The last two phoneme names are kept from one call to the next.
ListaTexto geraProsodia(const ListaTexto& fonemas, double fatorTom,
                        double fatorVelocidade);

}  // namespace tts
