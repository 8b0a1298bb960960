/*
 * Checks how tokens become a phoneme list, using a small rule set whose output can be followed by
 * hand. A token enters as a class, a bar and its text; the list repeats it after a semicolon,
 * gives its phonemes, closes a word with an empty entry and ends everything with "__". The fixture
 * writes and loads the rules and two exceptions before each test and frees them afterwards. The
 * tests go from whole tokens to stress marks and the joining of words, and the last one tries the
 * context symbols on rules built in place, without loading anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "tests/tts/texto_temp.h"
#include "tts/uttsExcessoes.h"
#include "tts/uttsPortug.h"

using namespace plat::literais;
using Lista = std::vector<std::string>;

namespace {

class Transcricao : public ::testing::Test {
protected:
    PastaTemp pasta;
    void SetUp() override {
        // Some rules are here for one edge case each: QU takes two letters, W gives two phonemes,
        // H gives none and X gives too long an output. The S between vowels comes before the
        // general S, so casa gets z although both fit.
        const std::string regras = pasta.escreve("t.nrl",
            "; a small rule set: one phoneme per letter\n"
            "(C)=k\n(A)=a\n#(S)#=z\n(S)=s2\n(R)=r2\n(O)=o\n(P)=p\n(D)=d\n(M)=m\n(N)=n\n"
            "(Ã)=@\n(I)=i\n(E)=e\n(W)=a&w\n(QU)=k\n(U)=u\n(H)=\n(X)=12345678901234\n"_cp);
        // One respelling becomes a word that carries no stress, and the other a word that does.
        const std::string excessoes = pasta.escreve("t.exc", "porque=POR\nqual=CUAL\n");
        ASSERT_TRUE(tts::carregaDicionarios(regras, excessoes));
    }
    void TearDown() override {
        tts::liberaRegras();
        tts::zeraExcessoes();
    }
    // tonica is the position of the stressed letter, counted from 1; 0 asks for no mark.
    static Lista aplica(std::string_view palavra, int tonica) {
        Lista f;
        tts::aplicaRegras(palavra, tonica, f);
        return f;
    }
};

TEST_F(Transcricao, TokenKinds) {
    EXPECT_EQ(tts::transcreve({}), Lista{"__"});
    EXPECT_EQ(tts::transcreve({"555|"}), (Lista{";555|", "__", "", "__"}));
    EXPECT_EQ(tts::transcreve({"123|,", "555|?"}), (Lista{";123|,", "_,", ";555|?", "_?", "__"}));
    EXPECT_EQ(tts::transcreve({"555| "}), (Lista{";555| ", "__"}));
    EXPECT_EQ(tts::transcreve({"555|-"}), (Lista{";555|-", "", "__"}));  // a sign without rules
    EXPECT_EQ(tts::transcreve({"CCC|casa"}), (Lista{";CCC|casa", "k", ">a", "z", "a", "", "__"}));
    EXPECT_EQ(tts::transcreve({"CCC|CASA"}), (Lista{";CCC|CASA", "k", ">a", "z", "a", "", "__"}));
    // Respellings feed the stress finder and the unstressed-word test.
    EXPECT_EQ(tts::transcreve({"555|porque"}), (Lista{";555|porque", "p", "o", "r2", "", "__"}));
    // The final s comes off, qual becomes CUAL and the s goes back on, so the rules see CUALS. C
    // gives k, U gives u, A takes the stress, L has no rule and adds nothing, and S gives s2
    // because no vowel stands before it.
    EXPECT_EQ(tts::transcreve({"555|quals"}), (Lista{";555|quals", "k", "u", ">a", "s2", "", "__"}));

    Lista pausas;
    // Ten characters give eight pauses: the space and the x add nothing.
    for (char c : std::string_view(",:;.()!? x")) tts::marcaPausa(c, pausas);
    EXPECT_EQ(pausas, (Lista{"_,", "_:", "_;", "_.", "_(", "_)", "_!", "_?"}));
}

TEST_F(Transcricao, FunctionAndShortWordsCarryNoStress) {
    for (std::string_view w : {"por"_cp, "das"_cp, "dos"_cp, "com"_cp, "não"_cp, "sim"_cp, "a"_cp,
                               "as"_cp, "NÃO"_cp}) {
        const Lista f = tts::transcreve({"555|" + std::string(w)});
        for (const std::string& e : f) EXPECT_EQ(e.find('>'), std::string::npos) << w << ": " << e;
    }
    EXPECT_TRUE(tts::palavraAtona("DE"));
    EXPECT_FALSE(tts::palavraAtona("PORA"));
    EXPECT_FALSE(tts::palavraAtona("por"));  // compared in upper case only
    // The mark moves to "casa" in a sequence.
    const Lista f = tts::transcreve({"555|com", "555|casa"});
    // com keeps its phonemes without a mark, and the only > is in casa.
    EXPECT_EQ(f, (Lista{";555|com", "k", "o", "m", "", ";555|casa", "k", ">a", "z", "a", "", "__"}));
}

TEST_F(Transcricao, RuleOutputsAndTheStressMark) {
    // The mark waits from the stressed position until a phoneme comes out. In QUA with the stress
    // at 2, the focus QU starts at 1, so k goes unmarked and the A at 3 takes it. In HA the H
    // gives nothing, so the mark passes on to the A.
    struct Caso {
        std::string_view palavra;
        int tonica;
        Lista fonemas;
    } casos[] = {
        {"W", 1, {">a", "w", ""}},          // several phonemes in one output
        {"W", 0, {"a", "w", ""}},
        {"CW", 1, {">k", "a", "w", ""}},
        {"CW", 2, {"k", ">a", "w", ""}},
        {"QUA", 2, {"k", ">a", ""}},        // a focus starting before the stress leaves the mark
        {"HA", 1, {">a", ""}},              // an empty output keeps the mark pending
        {"CJA", 2, {"k", ">a", ""}},        // a letter without rules gives nothing
        {"X", 0, {"12345678901", ""}},      // only the first 11 characters of an output
        {"", 1, {""}},
        {"C\x01" "A", 3, {"k", ">a", ""}},
    };
    // The literal with the control character is written in two pieces because an A right after
    // \x01 would be read as one more hexadecimal digit.
    for (const Caso& c : casos) EXPECT_EQ(aplica(c.palavra, c.tonica), c.fonemas) << c.palavra;

    // A very long word still gets exactly one mark.
    const Lista longa = aplica(std::string(400, 'A'), 300);
    int marcas = 0;
    for (const std::string& e : longa) marcas += e.starts_with(">");
    EXPECT_EQ(marcas, 1);
    EXPECT_EQ(longa[299], ">a");
}

TEST_F(Transcricao, JunctureBeforeAVowel) {
    struct Caso {
        Lista tokens;
        std::string_view ultimoAntes;  // the first word's last phoneme after the pass
    } casos[] = {
        {{"555|as", "555|a"}, "z"},
        {{"555|ar", "555|a"}, "r"},
        {{"555|as", "555|asa"}, "s2"},   // initial stress: ">a"
        {{"555|as", "555|casa"}, "s2"},  // consonant
        {{"555|as", "555|,", "555|a"}, "s2"},
        {{"555|as", "555|", "555|a"}, "s2"},
        {{"555|as"}, "s2"},
    };
    for (const Caso& c : casos) {
        const Lista f = tts::transcreve(c.tokens);
        // Entry 0 repeats the token and entry 1 is the a, so entry 2 is the final consonant. It
        // changes only when the next token is a word that starts with an unstressed vowel: the
        // stressed start of asa, a consonant, a comma or an empty token in between all leave it
        // alone.
        EXPECT_EQ(f[2], c.ultimoAntes) << c.tokens[0] << " " << c.tokens.back();
    }

    // Built by hand to reach forms the small rule set doesn't produce: a mark byte before the
    // vowel, a stressed r2, and words that start with y or w, which count as vowels here.
    Lista f{";1|a", "a", "s2", "", ";2|b", "\xA8" "a", "", ";3|c", ">r2", "", ";4|d", "y", "",
            ";5|e", "r2", "", ";6|f", "w", "", "__"};
    tts::ajustaJuntura(f);
    EXPECT_EQ(f[2], "z");    // a leading end-of-stretch mark is ignored
    EXPECT_EQ(f[8], ">r2");  // only the exact names change
    EXPECT_EQ(f[14], "r");
    Lista ultimo{";1|a", "s2", "", ";2|a"};  // a header that is the last entry
    // With nothing after the last header there is no next phoneme to look at, so s2 must stay.
    tts::ajustaJuntura(ultimo);
    EXPECT_EQ(ultimo[1], "s2");
}

TEST(Contextos, EachSymbol) {
    // p is where the focus starts, counted from 1. The % is the edge of the word: on the left it
    // fits A at 1 in ASA but not S at 2. In %E the E stands next to the focus and the edge before
    // it, so X fits in EXAME and not in SEXO. A \% on the right fits the end of the word with or
    // without an S, as in CASE and CASES but not CASEM.
    struct Caso {
        std::string_view esquerda, foco, direita, palavra;
        int p;
        bool casa;
    } casos[] = {
        {"#", "S", "", "ASA", 2, true},       {"#", "S", "", "PSA", 2, false},
        {"%", "A", "", "ASA", 1, true},       {"%", "S", "", "ASA", 2, false},
        {"]", "S", "", "ÔS"_cp, 2, true},     {"]", "S", "", "ES", 2, false},
        {"_", "A", "", "A", 1, true},         {"_", "S", "", "ÉS"_cp, 2, true},
        {"_", "S", "", "PS", 2, false},       {"|", "R", "", "HONRA", 4, true},
        {"|", "R", "", "ARA", 3, false},      {"%E", "X", "", "EXAME", 2, true},
        {"%E", "X", "", "SEXO", 3, false},    {"#I", "X", "", "PEIXE", 4, true},
        {"", "S", "#", "ASA", 2, true},       {"", "S", "#", "AS", 2, false},
        {"", "S", "%", "AS", 2, true},        {"", "S", "%", "ASA", 2, false},
        {"", "A", "&", "AMO", 1, true},       {"", "A", "&", "APO", 1, false},
        {"", "A", "*", "APO", 1, true},       {"", "A", "*", "ALO", 1, false},
        {"", "A", "*P", "APO", 1, true},      {"", "C", "+", "CÍ"_cp, 1, true},
        {"", "C", "+", "CÊ"_cp, 1, false},    {"", "N", "[", "AN", 2, true},
        {"", "N", "[", "ANT", 2, true},       {"", "N", "[", "ANH", 2, false},
        {"", "N", "[", "ANA", 2, false},      {"", "E", "\\%", "CASE", 4, true},
        {"", "E", "\\%", "CASES", 4, true},   {"", "E", "\\%", "CASEM", 4, false},
        {"", "QU", "+", "QUE", 1, true},      {"", "QU", "+", "QUA", 1, false},
        {"", "A", "S", "as", 1, true},        {"", "A", "", "", 1, false},
    };
    for (const Caso& c : casos) {
        const tts::TRegra r{std::string(c.esquerda), std::string(c.foco), std::string(c.direita), "x"};
        // A rule applies only when the focus and both contexts fit. The last two cases show that a
        // lower-case word matches upper-case rules and that a focus past the end of the word
        // doesn't fit.
        const bool casa = tts::casaFoco(r, c.palavra, c.p) && tts::casaEsquerda(r, c.palavra, c.p) &&
                          tts::casaDireita(r, c.palavra, c.p);
        EXPECT_EQ(casa, c.casa) << c.esquerda << "(" << c.foco << ")" << c.direita << " in " << c.palavra;
    }
}

}  // namespace
