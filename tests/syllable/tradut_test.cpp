// The text-to-syllable translator over small rules and exceptions files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "syllable/tvTradut.h"
#include "tests/support/temporario.h"

using namespace plat::literais;
using syllable::carregaExcecoes;
using syllable::carregaRegras;
using syllable::traduzPalavra;

namespace {

// Every letter but X, and the accent marks, stand for themselves, so the
// code string shows the prepared word and its stress mark; CH is one unit.
std::string regrasIdentidade() {
    std::string r = "(CH)=x\n";
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'X') r += std::string("(") + c + ")=" + static_cast<char>(c + 32) + "\n";
    return r + "(')='\n(\")=\"\n(^)=^\n";
}

class Tradutor : public ::testing::Test {
protected:
    void carrega(const std::string& regras, const std::string& excecoes = "") {
        ASSERT_TRUE(carregaRegras(dir.escreve("regras.rgr", regras).string()));
        ASSERT_TRUE(carregaExcecoes(dir.escreve("portug.exc", excecoes).string()));
    }
    void TearDown() override { syllable::liberaTradutor(); }
    teste::DiretorioTemporario dir;
};

struct Caso {
    std::string entrada;
    std::string esperado;
};

TEST_F(Tradutor, StressAutomatonAndPreparation) {
    carrega(regrasIdentidade());
    const std::vector<Caso> casos = {
        {"", ""},
        {"   ", ""},
        {"casa", "[c/A/s/a]"},
        {"papel", "[p/a/p/E/l]"},
        {"homem", "[h/O/m/e/m]"},
        {"jardim", "[j/a/r/d/I/m]"},
        {"sol", "[s/O/l]"},
        {"bom", "[b/o/m]"},
        {"aula", "[a/u/l/a]"},      // the stressed vowel is the first character
        {"ontem", "[o/n/t/e/m]"},
        {"aqui", "[a/q/U/i]"},
        {"aquilo", "[a/q/u/I/l/o]"},
        {"rainha", "[r/a/I/n/h/a]"},
        {"CASA", "[c/A/s/a]"},
        {"chave", "[x/A/v/e]"},     // a two-letter focus advances by two
        {"caf\xE9", "[c/a/f/e/']"},  // written accent: no automaton mark
        {"Wagner", "[u/a/g/n/E/r]"},
        {"Yara", "[i/A/r/a]"},
        {"D'\xE1gua", "[d/a/'/g/u/a]"},
        {"a\xE7\xE3o", "[a/s/s/a/ /_~/o]"},  // no rule for the tilde
        {"ping\xFCim", "[p/i/n/g/U/i/m]"},
        {"ping\x81im", "[p/i/n/g/u/\"/I/m]"},  // the diaeresis is no accent
        {"x", "[ /_x]"},
        {"xa", "[ /_X/a]"},         // a letter without rules
        {"bbc", "[ /_b][ /_b][ /_c]"},
        {".", "[ /_.]"},
        {"a.", "[a][ /_.]"},
        {"ca\x02sa", "[c/a][ /_\x01][s/a]"},       // control character: unknown marker
        {"ca\x9Dsa", "[c/a][ /_\x01][s/a]"},       // a code with no replacement
        {"duas casas", "[d/u/a/s][c/A/s/a/s]"},  // a mark due on the first letter is never applied
        {"5", "[ /_5]"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(traduzPalavra(c.entrada), c.esperado) << "input: " << c.entrada;
}

TEST_F(Tradutor, ContextSymbols) {
    struct Contexto {
        std::string regra;  // tried before "(X)=0"
        std::string palavra;
        std::string esperado;
    };
    const std::vector<Contexto> casos = {
        {"#(X)=1", "ax", "[a/1]"},
        {"#(X)=1", "abx", "[a/b/0]"},
        {"%(X)=1", "xa", "[1/a]"},
        {"%(X)=1", "bxa", "[b/0/a]"},
        {"](X)=1", "ox", "[o/1]"},
        {"](X)=1", "a'x", "[a/'/1]"},
        {"](X)=1", "ex", "[e/0]"},
        {"_(X)=1", "ex", "[e/1]"},
        {"_(X)=1", "xe", "[1/e]"},
        {"_(X)=1", "bxe", "[b/0/e]"},
        {"|(X)=1", "nxa", "[n/1/a]"},
        {"|(X)=1", "bxa", "[b/0/a]"},
        {"B#(X)=1", "baax", "[b/a/A/1]"},
        {"B(X)=1", "bxa", "[b/1/a]"},
        {"(X)#=1", "xa", "[1/a]"},
        {"(X)#B=1", "xaeb", "[1/A/e/b]"},
        {"(X)#=1", "xba", "[0/b/a]"},
        {"(X)%=1", "ax", "[a/1]"},
        {"(X)%=1", "axa", "[a/0/a]"},
        {"(X)&=1", "xla", "[1/l/a]"},
        {"(X)&=1", "xba", "[0/b/a]"},
        {"(X)*=1", "xba", "[1/b/a]"},
        {"(X)*=1", "xra", "[0/r/a]"},
        {"(X)*=1", "xa", "[0/a]"},
        {"(X)+B=1", "xe'b", "[1/e/'/b]"},
        {"(X)+=1", "xa", "[0/a]"},
        {"(X)[=1", "ax", "[a/1]"},
        {"(X)[=1", "axb", "[a/1/b]"},
        {"(X)[=1", "axh", "[a/0/h]"},
        {"(X)[=1", "axa", "[a/0/a]"},
        {"(X)\\%=1", "axs", "[a/1/s]"},
        {"(X)\\%=1", "ax", "[a/1]"},
        {"(X)\\%=1", "axb", "[a/0/b]"},
        {"(X)A=1", "xa", "[1/a]"},
    };
    for (const auto& c : casos) {
        carrega(c.regra + "\n(X)=0\n" + regrasIdentidade());
        EXPECT_EQ(traduzPalavra(c.palavra), c.esperado) << c.regra << " on " << c.palavra;
    }
}

TEST_F(Tradutor, RuleOrderOutputAndStressTransfer) {
    // The rules of B stand in two stretches; the first (B at the end) still wins.
    carrega("(B)%=z\n(A)=ka\n(I)=\n(B)=b\n(E)= /_E\n");
    EXPECT_EQ(traduzPalavra("bab"), "[b/ka/z]");
    EXPECT_EQ(traduzPalavra("baba"), "[b/kA/b/ka]");  // the unit's first vowel takes the stress
    EXPECT_EQ(traduzPalavra("bib"), "[b//z]");        // an empty output is still a unit
    EXPECT_EQ(syllable::numeroDeRegras(), 5u);
}

TEST_F(Tradutor, ExceptionsWithPluralAndSuffixes) {
    carrega(regrasIdentidade(),
            "casa=kaza\n"
            "\n"
            "carro=kArro|a comment\n"
            "foo\n"
            "mesa=me^za\n"
            "a'gua=agua\n");
    EXPECT_EQ(syllable::numeroDeExcecoes(), 5);
    const std::vector<Caso> casos = {
        {"casa", "[k/A/z/a]"},
        {"carros", "[k/A/r/r/o/s]"},
        {"carross", "[k/A/r/r/o/s/s]"},
        {"carrom", "[k/A/r/r/O/m]"},   // the respelling is stressed again
        {"carr", "[c/a/r/r]"},          // exact words only
        {"mesas", "[m/E/^/z/a/s]"},     // the accent flag is the word's as read
        {"\xE1gua", "[a/g/u/a]"},       // the word is looked up as prepared
        {"foo", "[f/O/o]"},             // a line without "=" matches nothing
        {"mesmos", "[m/E/s/m/o/s]"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(traduzPalavra(c.entrada), c.esperado) << "input: " << c.entrada;
}

TEST_F(Tradutor, ExceptionTableIsCappedAndReloadingRulesEmptiesIt) {
    std::string linhas;
    for (int i = 0; i < syllable::kMaxExcecoes + 10; ++i)
        linhas += "w" + std::to_string(100000 + i) + "=b\n";
    carrega(regrasIdentidade(), linhas);
    EXPECT_EQ(syllable::numeroDeExcecoes(), syllable::kMaxExcecoes);
    ASSERT_TRUE(carregaRegras(dir.escreve("regras.rgr", regrasIdentidade()).string()));
    EXPECT_EQ(syllable::numeroDeExcecoes(), 0);
}

TEST_F(Tradutor, LongExceptionLinesAreCutAt255Characters) {
    // 254 letters, "=" and a replacement: the cut leaves the "=" and an empty
    // replacement, so the word says nothing instead of being spelled.
    const std::string b254(254, 'b'), b255(255, 'b');
    carrega(regrasIdentidade(), b254 + "=abc\n" + b255 + "=abc\n");
    EXPECT_EQ(traduzPalavra(b254 + " ba"), "[b/a]");
    // The second line keeps no "=": its word never matches.
    const std::string longa = traduzPalavra(b255);
    EXPECT_EQ(std::count(longa.begin(), longa.end(), '['), 255);
}

TEST_F(Tradutor, OddRuleLinesAreSkippedOrCut) {
    carrega("\n"
            "no parenthesis=x\n"
            "()=x\n"
            "(\n"
            "(a)=lower case focus\n"
            "(~)=tilde focus\n"
            "(B)=1234567890ABCDEF\r\n"
            "LLLLLLLL(AAAAAAA)=y\n"
            "(D)))=d|c\n"
            "(E\n");
    EXPECT_EQ(syllable::numeroDeRegras(), 4u);
    EXPECT_EQ(traduzPalavra("ba"), "[1234567890A/ /_A]");   // output cut to 11
    EXPECT_EQ(traduzPalavra("daaaaaa"), "[ /_D/ /_A/ /_A/ /_A/ /_A/ /_A/ /_A]");
    EXPECT_EQ(traduzPalavra("baaaaa"), "[1234567890A/ /_A/ /_A/ /_A/ /_A/ /_A]");
    EXPECT_EQ(traduzPalavra("e"), "[]");  // "(E" is a rule with an empty output
}

TEST_F(Tradutor, LongWordsAreCut) {
    carrega(regrasIdentidade());
    const std::string codigo = traduzPalavra(std::string(300, 'b') + "a");
    EXPECT_EQ(std::count(codigo.begin(), codigo.end(), '['), 256);  // spelled, cut to 256
    EXPECT_EQ(codigo.find('a'), std::string::npos);
    const std::string longa = traduzPalavra("a" + std::string(400, 'b'));
    EXPECT_EQ(std::count(longa.begin(), longa.end(), '/'), 255);
}

TEST_F(Tradutor, WithoutRulesEveryWordComesOutAsDefaultUnits) {
    EXPECT_FALSE(carregaRegras((dir.caminho() / "missing.rgr").string()));
    EXPECT_FALSE(carregaExcecoes((dir.caminho() / "missing.exc").string()));
    EXPECT_FALSE(carregaRegras(dir.str()));  // a directory is not a rules file
    EXPECT_FALSE(carregaExcecoes(dir.str()));
    EXPECT_EQ(traduzPalavra("ba"), "[ /_B/ /_A]");
}

TEST(Maiusculas, LowersOnlyTheLetterRanges) {
    EXPECT_EQ(syllable::maiusculas("abz{`1"), "ABZ{`1");
    EXPECT_EQ(syllable::maiusculas("\xE0\xE9\xFC\xFF\xDF"), "\xC0\xC9\xDC\xDF\xDF");
}

}  // namespace
