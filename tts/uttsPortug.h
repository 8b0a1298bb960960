// Letter-to-phoneme conversion: turns the coded token list into the phoneme
// list (exceptions lookup, stress, context rules, pauses, cross-word juncture).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tts/uttsInic.h"

namespace tts {

// Only the first characters of a rule's output are used.
inline constexpr size_t kSaidaUsada = 11;

// Empties the exceptions, loads the rules and, when that worked, the
// exceptions. True when both loaded.
bool carregaDicionarios(std::string_view arquivoRegras, std::string_view arquivoExcessoes);
// Releases the rules.
void liberaRegras();

// Token entries ("555|casa") to a new phoneme list: a header ";" + entry per
// token, then its phonemes (">" before the stressed one) and an empty entry
// per word, pause phonemes for punctuation, "__" at phrase boundaries and at
// the end.
std::vector<std::string> transcreve(const std::vector<std::string>& tokens);

// Appends the phonemes of an upper-case word and its end entry; stress is the
// 1-based stressed letter, below 1 for none.
void aplicaRegras(std::string_view palavra, int tonica, std::vector<std::string>& fonemas);
// The rule applied at the 1-based position p of an upper-case word, or null.
const TRegra* buscaRegra(std::string_view palavra, int p);
// Tests of one part of a rule at the 1-based position p of the word.
bool casaFoco(const TRegra& regra, std::string_view palavra, int p);
bool casaEsquerda(const TRegra& regra, std::string_view palavra, int p);
bool casaDireita(const TRegra& regra, std::string_view palavra, int p);
// Short words and a few function words carry no stress mark.
bool palavraAtona(std::string_view palavra);
// The pause phoneme of a punctuation mark; a space gives none.
void marcaPausa(char c, std::vector<std::string>& fonemas);
// A word-final "r2" or "s2" before a word beginning with a vowel becomes "r" or "z".
void ajustaJuntura(std::vector<std::string>& fonemas);

}  // namespace tts
