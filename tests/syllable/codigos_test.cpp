#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "syllable/tvinter.h"
#include "tests/syllable/banco_teste.h"

namespace {

using syllable::PassoFala;

// The steps in a compact form: a unit or letter by its name, "?" when it was
// missing, "*f" for a factor other than 1, "!" when stressed; "s<n>" a
// silence, "ruido" a noise burst.
std::string descreve(const std::vector<PassoFala>& passos) {
    std::ostringstream o;
    for (const PassoFala& p : passos) {
        if (o.tellp() > 0) o << ' ';
        switch (p.tipo) {
        case PassoFala::Tipo::silencio: o << 's' << p.bytes; break;
        case PassoFala::Tipo::ruido: o << "ruido"; break;
        default:
            o << p.nome;
            if (!p.achado) o << '?';
            if (p.fator != 1.0) o << '*' << p.fator;
            if (p.tonica) o << '!';
        }
    }
    return o.str();
}

std::string passos(const std::string& codigos, const std::set<std::string>& ha,
                   bool mantemPontuacao = false) {
    return descreve(syllable::passosDosCodigos(
        codigos, mantemPontuacao, [&ha](std::string_view n) { return ha.count(std::string(n)) > 0; }));
}

const std::set<std::string> kTudo = {
    "_65", "_98", "_99", "_84", "_44", "$ka", "$sa", "$b", "$ra", "$pa", "$s", "$a", "$aw",
    "$kA", "$poTIL", "$e", "$awTIL", "$rr", "$paCIRC", "$dja", "$ksa", "$tcha", "$p"};

struct Caso {
    const char* codigos;
    const char* esperado;
};

TEST(CodeStringChunks, SeparatorsSilencesAndLetters) {
    const Caso casos[] = {
        {"", ""},
        {"[ /_A]", "_65"},
        {"[ /_b][ /_c]", "_98 s100 _99"},
        {"[ /_,]", "s4000"},
        {"[ /_.][ /_:][ /_;]", "s8000 s100 s8000 s100 s6000"},
        {"[k/a /s/a]", "$ka $sa"},           // "/" inside short chunks is skipped
        {"[k/a][s/a]", "$ka s100 $sa"},      // "]" ends a chunk with a word interval
        {"[|]", "_84"},                      // "|" is the letter name "_TRACO"
        {"[k/a|]", "_84"},                   // ... and replaces the chunk so far
        {"[b/r/a]", "$b $ra"},
        {"[kA]", "$kA!"},                    // a stressed vowel marks its unit
        {"[po~e]", "$poTIL $e"},
        {"[a~w]", "$awTIL"},
    };
    for (const Caso& c : casos) EXPECT_EQ(passos(c.codigos, kTudo), c.esperado) << c.codigos;
}

TEST(CodeStringChunks, LongChunkEndsAtSlashWithInterval) {
    // A "/" ends the chunk once it holds more than 8 characters; only the
    // first 12 characters of a piece name a unit.
    EXPECT_EQ(passos("[abcdefghi/ka]", {"$abcdefghi", "$ka"}), "$abcdefghi s100 $ka");
    EXPECT_EQ(passos("[abcdefghijklmno]", {"$abcdefghijk"}), "$abcdefghijk");
}

TEST(CodeStringChunks, KeptPunctuationIsALetterName) {
    EXPECT_EQ(passos("[ /_,]", kTudo, true), "_44");
}

TEST(CodeStringChunks, MalformedEndsNeverReadPastTheString) {
    const Caso casos[] = {
        {"[k/a", "$ka"},      // no closing "]"
        {"[_", ""},           // "_" with nothing to name
        {"_", ""},
        {"[~w]", "$w"},       // a mark with no vowel: the glide alone
        {"]]]", "s100 s100"},
        {"[[[", "$[["},
    };
    for (const Caso& c : casos) EXPECT_EQ(passos(c.codigos, {"$ka", "$w", "$[["}), c.esperado) << c.codigos;
}

TEST(CodeStringPieces, SplitsByConsonantsGlidesAndFinalS) {
    const Caso casos[] = {
        {"[pas]", "$pa $s"},                 // final consonant: own chunk, full length
        {"[as]", "$a*0.7 $s"},
        {"[paw]", "$pa*0.6 $aw"},           // vowel before a glide played twice
        {"[pa~w]", "$paCIRC*0.6 $awTIL"},   // tilde: first part with a circumflex
        {"[pa^w]", "$paCIRC*0.6 $awCIRC? $a*0.9 $wCIRC?"},
        {"[karr]", "$ka $rr"},
        {"[dja]", "$dja"},                   // "dj", "ks" and "tch" stay together
        {"[ksa]", "$ksa"},
        {"[tcha]", "$tcha"},
        {"[psa]", "$p $sa"},
        {"[_s]", "_115?"},
    };
    for (const Caso& c : casos) EXPECT_EQ(passos(c.codigos, kTudo), c.esperado) << c.codigos;
}

TEST(CodeStringFallbacks, ShorterUnitsPairsAndNoise) {
    struct CasoF {
        const char* codigos;
        std::set<std::string> ha;
        const char* esperado;
    };
    const CasoF casos[] = {
        {"[pa]", {"$p", "$a"}, "$pa? $p*0.9 $a"},
        {"[pa]", {"$a"}, "$pa? $p?*0.9 ruido $a"},
        {"[kasa]", {"$a"}, "$kasa? $kas?*0.9 $a"},  // ends in a consonant: no fallback
        {"[pa~]", {"$paCIRC", "$nn"}, "$paTIL? $paCIRC*0.9! $nn*0.9"},
        {"[pi~]", {"$pi", "$nn"}, "$piTIL? $pi*0.9 $nn*0.9"},
        {"[pa^]", {"$p", "$aCIRC"}, "$paCIRC? $p*0.9 $aCIRC"},
        {"[ /_A]", {}, "_65?"},                      // a missing letter is silent
        {"[e]", {}, "$e? ruido"},
        {"[paw]", {"$pa", "$a", "$w"}, "$pa*0.6 $aw? $a*0.9 $w"},
    };
    for (const CasoF& c : casos) EXPECT_EQ(passos(c.codigos, c.ha), c.esperado) << c.codigos;
}

TEST(CodeStringFallbacks, StressLastsOnlyThroughItsPiece) {
    // "kA" is stressed; the next piece "sa" is not.
    EXPECT_EQ(passos("[k/A s/a]", {"$kA", "$sa"}), "$kA! $sa");
    EXPECT_EQ(passos("[kAs]", {"$kA", "$s"}), "$kA! $s");
}

TEST(CodeStringFallbacks, ArbitraryInputEnds) {
    // Every byte value in every position: the walk ends and names stay short.
    std::string s;
    for (int i = 0; i < 512; ++i) s += static_cast<char>((i * 37) & 0xFF);
    const auto todos = syllable::passosDosCodigos(s, false, [](std::string_view) { return false; });
    for (const PassoFala& p : todos) EXPECT_LE(p.nome.size(), 12u) << p.nome;
}

using Bytes = std::vector<uint8_t>;

Bytes junta(std::initializer_list<Bytes> partes) {
    Bytes r;
    for (const Bytes& p : partes) r.insert(r.end(), p.begin(), p.end());
    return r;
}

TEST(CodeStringPlayer, PlaysOneImagePerString) {
    teste::SomTocado som;
    teste::VozTeste v;
    const Bytes ka = teste::amostras(500, 1), sa = teste::amostras(700, 2), a = teste::amostras(90, 3),
                b = teste::amostras(120, 4), c = teste::amostras(130, 5);
    v.banco({{"$A", a}, {"$KA", ka}, {"$SA", sa}});
    v.letra("_98", b);
    v.letra("_99", c);
    ASSERT_EQ(syllable::iniciaVoz(), 0);
    syllable::ajustaCortes(400, 450, 100);

    syllable::falaCodigos("", false);
    EXPECT_TRUE(som.imagens().empty());

    syllable::falaCodigos("[k/a s/a]", false);       // both cut to 450
    syllable::falaCodigos("[k/a/s/a]", false);       // "$kasa" missing: "$kas" silent, then "$a"
    syllable::falaCodigos("[ /_b][ /_c][ /_,]", false);
    syllable::falaCodigos("[x]", false);             // nothing but noise
    const auto imagens = som.imagens();
    ASSERT_EQ(imagens.size(), 4u);
    EXPECT_EQ(imagens[0], teste::tocado(junta({teste::cortado(ka, 450), teste::cortado(sa, 450)})));
    EXPECT_EQ(imagens[1], teste::tocado(a));
    EXPECT_EQ(imagens[2], teste::tocado(junta({b, Bytes(100, 128), c, Bytes(100, 128), Bytes(4000, 128)})));
    EXPECT_EQ(imagens[3].size(), 300u);
    EXPECT_EQ(syllable::posicaoEscrita(), syllable::kInicioAmostras);

    EXPECT_TRUE(syllable::existeNaVoz("$ka"));
    EXPECT_TRUE(syllable::existeNaVoz("_98"));
    EXPECT_FALSE(syllable::existeNaVoz("$kasa"));
    EXPECT_EQ(descreve(syllable::passosDosCodigos("[k/a/s/a]", false, syllable::existeNaVoz)),
              "$kasa? $kas?*0.9 $a");
    syllable::terminaVoz();
}

}  // namespace
