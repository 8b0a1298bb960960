/*
 * Writes small rule and exception texts to temporary files, loads them through the tts loaders and
 * checks what can then be looked up. The loaded tables belong to the tts code and outlive a test,
 * so the fixture empties them after each one. The tests cover how a rule line is split, which
 * lines the loaders skip, how a word is matched with its endings taken off, the table's limits,
 * and what is left after a failed load.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/cp1252.h"
#include "tests/tts/texto_temp.h"
#include "tts/uttsExcessoes.h"
#include "tts/uttsInic.h"
#include "tts/uttsPortug.h"

using namespace plat::literais;

namespace {

class Dicionarios : public ::testing::Test {
protected:
    PastaTemp pasta;
    // Runs even when an ASSERT has ended the test early, so a failure doesn't leave its tables to
    // the next test.
    void TearDown() override {
        tts::liberaRegras();
        tts::zeraExcessoes();
    }
    // An ASSERT in a helper returns only from the helper. The failure is recorded, but the calling
    // test goes on with whatever was loaded.
    void regras(std::string_view texto) {
        ASSERT_TRUE(tts::carregaRegrasFonemas(pasta.escreve("r.nrl", texto)));
    }
    void excessoes(std::string_view texto) {
        ASSERT_TRUE(tts::carregaExcessoes(pasta.escreve("e.exc", texto)));
    }
    // buscaExcessao replaces the word in place and leaves it as it was when nothing matches, so
    // the helper works on its own copy and returns it.
    static std::string busca(std::string palavra) {
        tts::buscaExcessao(palavra);
        return palavra;
    }
};

TEST_F(Dicionarios, RuleLineIsSplitAtItsDelimitersAndCut) {
    // Each context and the focus keep 5 characters and the output 20. The first = after the focus
    // starts the output and the first | ends it, so x=y|z|w gives x=y. Spaces are kept, and a
    // missing delimiter leaves the remaining parts empty.
    struct Caso {
        std::string_view linha, esquerda, foco, direita, saida;
    } casos[] = {
        {"#(A)%=a|comentario", "#", "A", "%", "a"},
        {"123456(ABCDEFG)1234567=1234567890123456789012345", "12345", "ABCDE", "12345",
         "12345678901234567890"},
        {"X(AB", "X", "AB", "", ""},
        {"(A)B", "", "A", "B", ""},
        {"(A)=x=y|z|w", "", "A", "", "x=y"},
        {"(A) = a ", "", "A", " ", " a "},
        {"sem parentese", "sem p", "", "", ""},
    };
    for (const Caso& c : casos) {
        const tts::TRegra r = tts::separaRegra(c.linha);
        EXPECT_EQ(r.esquerda, c.esquerda) << c.linha;
        EXPECT_EQ(r.foco, c.foco) << c.linha;
        EXPECT_EQ(r.direita, c.direita) << c.linha;
        EXPECT_EQ(r.saida, c.saida) << c.linha;
    }
}

TEST_F(Dicionarios, RulesLoaderSkipsWhatCannotBeARule) {
    regras(";(A)=comentario\n"
           "\n"
           "   \n"
           "sem parentese=x\n"
           "()=vazio\n"
           "(\x01)=controle\n"
           "(A)=a1\r\n"
           "(B)=b\n"
           "#(A)=a2\n"
           "(ÁGUA)=agua\n"_cp);
    // The two A rules, B and ÁGUA. The comment, the blank lines, the line without a parenthesis,
    // the empty focus and the control character don't count.
    EXPECT_EQ(tts::numeroRegrasFonemas(), 4);
    ASSERT_EQ(tts::regrasFonemas('A').size(), 2u);  // one list, file order across stretches
    EXPECT_EQ(tts::regrasFonemas('A')[0].saida, "a1");  // the CR of a CRLF line is not output
    EXPECT_EQ(tts::regrasFonemas('A')[1].saida, "a2");
    // Rules are filed by the first byte of their focus, here the CP1252 code of Á. The code is
    // above 127, so it has to be handled as unsigned.
    ASSERT_EQ(tts::regrasFonemas(0xC1).size(), 1u);
    EXPECT_TRUE(tts::regrasFonemas(1).empty());
    EXPECT_TRUE(tts::regrasFonemas(' ').empty());

    std::vector<std::string> f;
    tts::aplicaRegras("ÁGUA"_cp, 0, f);  // a focus beginning with an accented capital is found
    // The focus covers all four letters, so one rule consumes the word; the empty entry closes it.
    EXPECT_EQ(f, (std::vector<std::string>{"agua", ""}));

    regras("(C)=k\n");  // a reload replaces the lists
    EXPECT_EQ(tts::numeroRegrasFonemas(), 1);
    EXPECT_TRUE(tts::regrasFonemas('A').empty());
    tts::liberaRegrasFonemas();
    EXPECT_EQ(tts::numeroRegrasFonemas(), 0);
    EXPECT_FALSE(tts::carregaRegrasFonemas(pasta.caminho("falta.nrl")));
}

TEST_F(Dicionarios, ExceptionsAreUpperCasedSortedAndFoundByStem) {
    excessoes("zebra=ZÊBRA\n"
              "água=ÁGUA|comentário\n"
              "carro=KARRO\n"
              "\n"
              "cas=KAS\n"
              "sem igual\n"
              "=VAZIA\n"_cp);
    // Only the blank line is left out. The line without = and the one without a word are counted,
    // yet the lookups of SEM IGUAL and of the empty word below still come back unchanged.
    EXPECT_EQ(tts::numeroExcessoes(), 6);
    // Final letters are taken off until an entry matches and are then put back after its
    // respelling: CASMS loses S and then M, finds CAS, and becomes KAS plus MS.
    const std::pair<std::string_view, std::string_view> casos[] = {
        {"ÁGUA"_cp, "ÁGUA"_cp},
        {"ZEBRA", "ZÊBRA"_cp},
        {"CARROS", "KARROS"},
        {"CASMS", "KASMS"},     // several final S and M letters come off one by one
        {"CARRO", "KARRO"},
        {"carros", "carros"},   // lower case is looked up as it stands
        {"CARROX", "CARROX"},
        {"SEM IGUAL", "SEM IGUAL"},
        {"SEM IGUAL|", "SEM IGUAL|"},
        {"S", "S"},
        {"", ""},
    };
    for (const auto& [palavra, resultado] : casos) EXPECT_EQ(busca(std::string(palavra)), resultado) << palavra;
}

TEST_F(Dicionarios, ExceptionsTableLimits) {
    std::string texto = "LONGA=" + std::string(300, 'X') + "\n";
    for (int i = 0; i < tts::kMaxExcessoes + 5; ++i) texto += "P" + std::to_string(i) + "=R\n";
    excessoes(texto);
    // LONGA fills the first place, so P0 to P14998 bring the table to its limit and P14999 is
    // dropped. Those two names are written out for a limit of 15000 and must change along with
    // kMaxExcessoes.
    EXPECT_EQ(tts::numeroExcessoes(), tts::kMaxExcessoes);
    // The limit is on the whole line, and LONGA= uses 6 of its characters.
    EXPECT_EQ(busca("LONGA").size(), tts::kMaxLinhaExcessao - 6);
    EXPECT_EQ(busca("P14998"), "R");
    EXPECT_EQ(busca("P14999"), "P14999");
    EXPECT_FALSE(tts::carregaExcessoes(pasta.caminho("falta.exc")));
    // A failed load leaves the table empty; it doesn't keep the earlier entries.
    EXPECT_EQ(tts::numeroExcessoes(), 0);
}

TEST_F(Dicionarios, LoadingBothFiles) {
    const std::string r = pasta.escreve("ambos.nrl", "(A)=a\n");
    const std::string e = pasta.escreve("ambos.exc", "casa=KAZA\n");
    excessoes("velha=VÉLHA\n"_cp);
    regras("(B)=b\n");  // loading the rules leaves the exceptions alone
    EXPECT_EQ(busca("VELHA"), "VÉLHA"_cp);

    EXPECT_TRUE(tts::carregaDicionarios(r, e));
    EXPECT_EQ(busca("CASA"), "KAZA");
    // The old word is gone, so loading both files replaces the exceptions and doesn't add to them.
    EXPECT_EQ(busca("VELHA"), "VELHA");
    EXPECT_EQ(tts::numeroRegrasFonemas(), 1);

    // The exceptions file passed here is a good one, so a count of 0 can only come from the
    // failure of the rules.
    EXPECT_FALSE(tts::carregaDicionarios(pasta.caminho("falta.nrl"), e));
    EXPECT_EQ(tts::numeroExcessoes(), 0);  // not read when the rules failed
    EXPECT_FALSE(tts::carregaDicionarios(r, pasta.caminho("falta.exc")));
}

}  // namespace
