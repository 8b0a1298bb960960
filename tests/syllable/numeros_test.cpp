/*
 * Checks the path from a number to sound in three stages: the number in words, the words as
 * recording names, and the recordings joined into images. The first two stages are compared as
 * text through tables. The player test writes recordings with chosen lengths, so that the image
 * boundaries show when a buffer is full, and it redirects the global recording folder while it
 * runs.
 */
#include <gtest/gtest.h>

#include "platform/cp1252.h"
#include "syllable/tvinter.h"
#include "syllable/tvlenum.h"
#include "tests/syllable/banco_teste.h"

namespace {

using namespace plat::literais;

TEST(NumberWords, SpelledAsTheRecordings) {
    struct Caso {
        int32_t valor;
        std::string_view palavras;
    };
    // 100 alone is "cem" but becomes "cento" before a remainder. A round thousand or million keeps
    // the blank after its last word, as in "mil ".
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
    // Names lose their accents and are cut to seven letters. That cut would make "dezessete" and
    // "dezesseis" both "dezesse", so the former is "_dezeset".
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

TEST(NumberWordsPlayer, FillsBuffersOfThirtyThousandSamples) {
    using Bytes = std::vector<uint8_t>;
    teste::SomTocado som;
    teste::VozTeste v;
    const std::string antes = syllable::dirLetras;
    syllable::dirLetras = v.letras() + "\\";
    const Bytes dois = teste::amostras(10000, 1), mil = teste::amostras(15000, 2),
                e = teste::amostras(6000, 3), um = teste::amostras(100, 4),
                cem = teste::amostras(40000, 5);
    v.letra("_dois", dois);
    v.letra("_mil", mil);
    v.letra("_e", e);
    v.letra("_uma", um);
    v.letra("_cem", cem);
    // These four bytes make the file exist yet hold no samples, a different case from "_tres",
    // which has no file.
    v.dir.escreve("letras/_oito.wav", "RIFF");  // shorter than a header: skipped

    syllable::falaPalavras("dois mil e tres oito um", true);   // no "_tres": skipped
    syllable::falaPalavras("dois cem dois", false);            // too long for a buffer: alone
    syllable::falaPalavras("", false);
    auto junta = [](std::initializer_list<Bytes> partes) {
        Bytes r;
        for (const Bytes& p : partes) r.insert(r.end(), p.begin(), p.end());
        return r;
    };
    using teste::tocado;
    // 10000 + 15000 samples fit in the first buffer, but "_e" would bring it to 31000, so it opens
    // the second with "_uma". In the second call "_cem", with 40000, forces out the "_dois" before
    // it. The empty string adds no image.
    EXPECT_EQ(som.imagens(), (std::vector<Bytes>{tocado(junta({dois, mil})), tocado(junta({e, um})),
                                                 tocado(dois), tocado(cem), tocado(dois)}));
    syllable::dirLetras = antes;
}

}  // namespace
