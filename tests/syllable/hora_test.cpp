/*
 * Checks how times and dates become lists of recording names, how weekdays are computed, and how a
 * spoken time is grouped into sounds. The tests of names and weekdays are plain tables that need
 * no recordings, while the last test writes its own WAV files and points the global recording
 * folders at them. The expected names carry at most seven letters after the underscore, as in
 * "_cinquen" and "_Setembr".
 */
#include <gtest/gtest.h>

#include "console/tvwin.h"
#include "syllable/tvHora.h"
#include "syllable/tvinter.h"
#include "tests/syllable/banco_teste.h"

namespace {

using Nomes = std::vector<std::string>;

TEST(SpokenTime, WordsInOrder) {
    struct Caso {
        uint16_t h, m;
        Nomes nomes;
    };
    // Hours are feminine and minutes masculine, so 22:02 has "_duas" and then "_dois". Hour zero
    // takes the singular "_hora", and zero minutes leave out the minutes part.
    const Caso casos[] = {
        {21, 1, {"_vinte", "_e", "_uma", "_horas", "_um", "_minuto"}},
        {1, 0, {"_uma", "_hora"}},
        {0, 30, {"_zero", "_hora", "_trinta", "_minutos"}},
        {22, 2, {"_vinte", "_e", "_duas", "_horas", "_dois", "_minutos"}},
        {12, 22, {"_doze", "_horas", "_vinte", "_e", "_dois", "_minutos"}},
        {23, 59, {"_vinte", "_e", "_tres", "_horas", "_cinquen", "_e", "_nove", "_minutos"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(syllable::nomesDasPartes(syllable::partesDaHora(c.h, c.m)), c.nomes)
            << c.h << ":" << c.m;
}

TEST(SpokenDate, WordsInOrder) {
    struct Caso {
        uint16_t d, m, a;
        Nomes nomes;
    };
    // Day 1 is the ordinal "_primeir", and 1999 is spoken by its last two digits alone.
    const Caso casos[] = {
        {1, 1, 2007, {"_Segunda", "_primeir", "_de", "_Janeiro", "_de", "_dois", "_mil", "_e", "_sete"}},
        {15, 9, 1999, {"_Quarta", "_quinze", "_de", "_Setembr", "_de", "_noventa", "_e", "_nove"}},
        {29, 2, 2000, {"_Terca", "_vinte", "_e", "_nove", "_de", "_Feverei", "_de", "_dois", "_mil"}},
        {2, 3, 2100, {"_Terca", "_dois", "_de", "_Marco", "_de", "_dois", "_mil", "_e"}},
        {31, 12, 1900, {"_Segunda", "_trinta", "_e", "_um", "_de", "_Dezembr", "_de"}},
        {18, 12, 2026, {"_Sexta", "_dezoito", "_de", "_Dezembr", "_de", "_dois", "_mil", "_e", "_vinte",
                        "_e", "_seis"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(syllable::nomesDasPartes(syllable::partesDaData(c.d, c.m, c.a)), c.nomes)
            << c.d << "/" << c.m << "/" << c.a;
}

TEST(Weekday, CalendarAndImpossibleDates) {
    struct Caso {
        int d, m, a, semana;
    };
    // Weekdays count from 0 for Sunday. 28/2/1900 and 1/3/1900 give 3 and 4, adjacent days,
    // because 1900 has no 29 February.
    const Caso casos[] = {
        {1, 1, 1, 1},   {1, 1, 2007, 1}, {29, 2, 2000, 2}, {1, 3, 1900, 4},
        {28, 2, 1900, 3}, {31, 12, 9999, 5}, {4, 7, 1976, 0}, {15, 10, 1582, 5},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(syllable::diaDaSemana(c.d, c.m, c.a), c.semana) << c.d << "/" << c.m << "/" << c.a;

    const Caso impossiveis[] = {{0, 1, 2000, 0},  {32, 1, 2000, 0}, {1, 0, 2000, 0},
                                {1, 13, 2000, 0}, {29, 2, 1900, 0}, {30, 2, 2000, 0},
                                {31, 4, 2000, 0}, {1, 1, 0, 0},     {1, 1, 10000, 0}};
    for (const Caso& c : impossiveis)
        EXPECT_THROW(syllable::diaDaSemana(c.d, c.m, c.a), syllable::ErroData)
            << c.d << "/" << c.m << "/" << c.a;
    EXPECT_THROW(syllable::partesDaData(0, 13, 2000), syllable::ErroData);
}

TEST(SpokenTime, NumbersAsOneSoundFixedWordsOnTheirOwn) {
    teste::SomTocado som;
    teste::VozTeste v;
    const std::string antesVoz = syllable::dirLetras, antesConsole = console::dirLetras;
    // The folder is used as a prefix, so it ends in its separator. Both globals outlive the test
    // and are put back at its end.
    syllable::dirLetras = console::dirLetras = v.letras() + "\\";
    const char* palavras[] = {"_vinte", "_e", "_uma", "_horas", "_um", "_minuto"};
    for (std::size_t i = 0; i < std::size(palavras); ++i)
        v.letra(palavras[i], teste::amostras(300 + 10 * i, static_cast<uint8_t>(i)));
    syllable::falaHora(21, 1);
    // The hour number "_vinte", "_e", "_uma" is one image of 300 + 310 + 320 = 930 samples; the
    // other three words are an image each.
    EXPECT_EQ(som.tamanhos(), (std::vector<std::size_t>{930, 330, 340, 350}));
    syllable::dirLetras = antesVoz;
    console::dirLetras = antesConsole;
}

}  // namespace
