#include <gtest/gtest.h>

#include "platform/cp1252.h"
#include "syllable/tvlenum.h"

namespace {

using namespace plat::literais;

TEST(NumberWords, SpelledAsTheRecordings) {
    struct Caso {
        int32_t valor;
        std::string_view palavras;
    };
    const Caso casos[] = {
        {0, "zero"},
        {3, "tres"},
        {21, "vinte e um"},
        {55, "cinquenta e cinco"},
        {100, "cem"},
        {150, "cento e cinquenta"},
        {303, "trezentos e tres"},
        {1000, "mil "},
        {1001, "mil e um"},
        {3053, "tres mil e cinquenta e tres"},
        {17017, "dezessete mil e dezessete"},
        {999999, "novecentos e noventa e nove mil e novecentos e noventa e nove"},
        {2000000, "dois milhões "_cp},
    };
    for (const Caso& c : casos) EXPECT_EQ(syllable::numeroPorExtenso(c.valor), c.palavras) << c.valor;
}

TEST(NumberWords, RecordingNames) {
    struct Caso {
        std::string_view palavras;
        bool feminino;
        std::vector<std::string> nomes;
    };
    const Caso casos[] = {
        {"dezessete mil e dezessete", false, {"_dezeset", "_mil", "_e", "_dezeset"}},
        {"dois milhões "_cp, false, {"_dois", "_milhoes"}},
        {"um milhão"_cp, false, {"_um", "_milhao"}},
        {"quatorze cinquenta duzentos dezesseis", false,
         {"_quatorz", "_cinquen", "_duzento", "_dezesse"}},
        {"vinte e um", true, {"_vinte", "_e", "_uma"}},
        {"mil e um", true, {"_mil", "_e", "_uma"}},
        {"um mil ", true, {"_um", "_mil"}},            // only the last word is feminine
        {"dois", true, {"_duas"}},
        {"dois", false, {"_dois"}},
        {"  ", false, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(syllable::nomesDasPalavras(c.palavras, c.feminino), c.nomes) << c.palavras;
}

}  // namespace
