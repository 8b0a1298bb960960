// Text normalisation: rewrites a raw CP1252 text into speakable words
// (numbers, ordinals, abbreviations, acronyms and symbols in words) and the
// few punctuation marks the later stages use for phrasing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tts {

// Maximum number of abbreviations kept; further lines of the file are ignored.
inline constexpr int kMaxAbreviaturas = 2000;

struct TAbreviatura {
    std::string chave;     // upper case
    std::string expansao;  // as written in the file, trimmed
};

// Empties the abbreviation table and loads the file (a CP1252 path, Windows
// style or native). False when the file does not exist.
bool carregaAbreviaturas(std::string_view caminho);
// Number of abbreviations loaded.
int numeroAbreviaturas();

// Normalises one text.
std::string preprocessa(std::string_view texto);

// The spoken name of a CP1252 character; "" when it has none. Shared with
// the recorded-syllable voice, whose letter recordings use the same names.
std::string_view nomeCaractere(unsigned char c);

// Scans one word at pos (1-based, at a letter) and moves pos past it; an
// acronym comes back spelled out.
std::string lePalavra(std::string_view texto, int& pos);
// The expansion of a word, or "" when the table has none.
std::string buscaAbreviatura(std::string_view palavra);
// Reads the number at pos (1-based, at a digit), moves pos past it and
// returns its words.
std::string leNumero(std::string_view texto, int& pos);

// Cardinal words: 21 "vinte e um", 1000 "mil ", 2000000 "dois milhões ".
std::string cardinalPorExtenso(int64_t valor);
// The words of group 0..4 (trillions .. units) of a 15-digit string.
std::string grupoPorExtenso(std::string_view digitos15, int grupo);
// The words of three digits ("105" gives "cento e cinco"; "000" gives "").
std::string centenaPorExtenso(std::string_view tresDigitos);
// Ordinal words; genero is 'm' or 'f'.
std::string ordinalPorExtenso(char genero, int64_t valor);
// The feminine form of an ordinal word for genero 'f'; unchanged for 'm'.
std::string feminino(std::string_view palavra, char genero);

// Code-page aware case change of CP1252 text (A-Z and the letters 192-222).
std::string maiusculas(std::string_view texto);
std::string minusculas(std::string_view texto);
unsigned char maiuscula(unsigned char c);
unsigned char minuscula(unsigned char c);

}  // namespace tts
