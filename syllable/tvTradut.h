// Text-to-syllable translator: turns written Portuguese (CP1252) into a code
// string of sound-unit names for the code string player, by a stress
// automaton, an exceptions table and context-sensitive rewrite rules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace syllable {

inline constexpr int kMaxExcecoes = 15000;       // entries of the exceptions table
inline constexpr std::size_t kMaxPalavra = 256;  // characters of one working word

// One exceptions entry: a word and its respelling, both in the translator's
// internal alphabet (lower-case letters, accent marks after their vowel).
struct palavra_alias {
    std::string palavra;
    std::string substituta;
};

// Empties the rule lists and the exceptions table, then reads the rules file
// (a Windows-style or native path, CP1252). False when it cannot be opened.
// Lines without "(", with an empty focus or a focus beginning outside 32-95
// are skipped, so no rule can stall a conversion.
bool carregaRegras(std::string_view caminho);
// Reads the exceptions file and sorts it. False when it cannot be opened.
bool carregaExcecoes(std::string_view caminho);
// Releases every rule. The exceptions stay until the program ends.
void liberaTradutor();

// The code string of a text: "[unit/unit/...]" per word converted by rules,
// "[ /_c]" per character of a spelled word. "" for an empty or blank text.
std::string traduzPalavra(std::string_view texto);

// Upper case for comparisons: bytes 97..122 and 224..255 lowered by 32.
std::string maiusculas(std::string_view texto);

// What the loaded tables hold, for reports and benchmarks.
std::size_t numeroDeRegras();
int numeroDeExcecoes();
std::size_t memoriaDoTradutor();  // bytes held by the rules and exceptions

}  // namespace syllable
