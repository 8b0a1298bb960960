// Screen review: entering and leaving, the review cursor and its range rule,
// reading characters, words, lines, fields and ranges, the jumps, line and
// column entry, search and copying the screen.
#include "console/revisao.h"
#include "console/tvwin.h"
#include "tests/console/roteiro_teclas.h"

using namespace console;
using plat::MOD_CTRL;
using plat::MOD_SHIFT;
using teste::Tecla;
using teste::texto;
using teste::k;
using teste::teclas;
using teste::vk;
using Ouvido = std::vector<std::string>;

namespace {

// Most scripts end with this key, so that the review itself speaks where the cursor stands: line
// first, then column, the reverse of the argument order of escreve and revisa.
const std::vector<Tecla> kPosicao = texto("\x0b");  // Ctrl+K: line and column
const std::vector<Tecla> kEsc = texto("\x1b");
// Shift+Tab as its two key bytes (0, 15).
const std::vector<Tecla> shiftTab = {{teste::mensagem(plat::MSG_CARACTERE, 0, 0), teste::mensagem(plat::MSG_CARACTERE, 15, 0)}};

// Each test paints the screen with escreve, then plays a key script through revisa and compares
// what was heard. Screen coordinates start at 1.
class Revisao : public teste::ComRoteiro {
protected:
    void TearDown() override {
        // servidorAtivo is a global that outlives the test; left true, it would change how lines
        // are read in the tests that follow.
        servidorAtivo = false;
        ComRoteiro::TearDown();
    }
    // The attribute matters as much as the text, since a change of colour also bounds a field. The
    // global attribute is put back, so later writes keep theirs.
    static void escreve(int coluna, int linha, std::string_view s, uint8_t atributo = 0x0F) {
        const uint8_t antes = atributoTexto;
        atributoTexto = atributo;
        vaiPara(coluna, linha);
        escreveTexto(s);
        atributoTexto = antes;
    }
    // Review from (coluna, linha) with the keys and Esc; what was heard
    // between the entry beep and the two exit beeps.
    Ouvido revisa(int coluna, int linha, const std::vector<Tecla>& ks) {
        vaiPara(coluna, linha);
        roteiro_.poe(ks);
        // The closing Esc belongs to the script. If the keys run out earlier, Roteiro supplies its
        // own Esc and counts it, which is what escExtras checks; if the review ends early, the
        // unread keys fail in TearDown.
        roteiro_.poe(kEsc);
        revisaTela();
        EXPECT_EQ(roteiro_.escExtras(), 0) << "review wanted more keys";
        // Whatever moves the script made, leaving the review must restore the cursor to where it
        // was on entry.
        EXPECT_EQ(colunaAtual(), coluna);
        EXPECT_EQ(linhaAtual(), linha);
        // ouvido() also deletes the transcript, so a test can call revisa many times and each call
        // sees only its own sounds.
        Ouvido o = ouvido();
        EXPECT_GE(o.size(), 3u);
        // With fewer than three entries, begin() + 1 would pass end() - 2 and the range below
        // would be invalid. Exactly three entries give an empty result.
        if (o.size() < 3) return o;
        EXPECT_EQ(o.front(), "bipe");
        EXPECT_EQ(o[o.size() - 1], "bipe");
        EXPECT_EQ(o[o.size() - 2], "bipe");
        return Ouvido(o.begin() + 1, o.end() - 2);
    }
    // Lines with no text are heard as one click each when a range is read without the speech
    // server.
    static Ouvido cliques(int n) { return Ouvido(static_cast<std::size_t>(n), "clique"); }
    static Ouvido junta(std::initializer_list<Ouvido> partes) {
        Ouvido v;
        for (const auto& p : partes) v.insert(v.end(), p.begin(), p.end());
        return v;
    }
};

TEST_F(Revisao, EscAtOnceBeepsOnceAndTwiceAndPutsTheCursorBack) {
    EXPECT_EQ(revisa(10, 5, {}), Ouvido{});
}

TEST_F(Revisao, MovesAndTheRangeRule) {
    escreve(1, 1, "ab");
    escreve(1, 25, "z");
    struct Caso {
        const char* nome;
        int coluna, linha;
        std::vector<Tecla> teclas;
        Ouvido esperado;
    };
    // Column 81, one past the last, is a valid position, but a step beyond it beeps and leaves the
    // cursor at 80. End stops one past the last text, so "ab" gives column 3 and a blank line
    // column 1. Down reads the line it reaches, while Enter only clicks. Ctrl+L (\x0c) speaks the
    // position too, and F2, though two key bytes, gets a single refusal.
    const Caso casos[] = {
        {"left at column 1", 1, 1, teclas({k(plat::VK_LEFT), kPosicao}), {"bipe", "bipe", "fala: 1 1"}},
        {"backspace is left", 3, 1, teclas({texto("\b"), kPosicao}), {"_98", "fala: 1 2"}},
        {"right at column 81", 80, 2, teclas({k(plat::VK_RIGHT), k(plat::VK_RIGHT), kPosicao}),
         {"_32", "_32", "bipe", "fala: 2 80"}},
        {"up at line 1", 5, 1, teclas({k(plat::VK_UP), kPosicao}), {"bipe", "fala: 1 5"}},
        {"down at the last row", 5, 25, teclas({k(plat::VK_DOWN), kPosicao}), {"bipe", "fala: 25 5"}},
        {"down reads the next line", 5, 24, teclas({k(plat::VK_DOWN), kPosicao}),
         {"clique", "fala: z", "clique", "fala: 25 1"}},
        {"enter", 5, 1, teclas({texto("\r"), kPosicao}), {"clique", "fala: 2 1"}},
        {"enter on the last row", 5, 25, teclas({texto("\r"), kPosicao}), {"clique", "bipe", "fala: 25 1"}},
        {"home and end", 9, 1, teclas({k(plat::VK_END), texto("\x0c"), k(plat::VK_HOME), kPosicao}),
         {"fala: 1 3", "fala: 1 1"}},
        {"end of a blank line", 9, 3, teclas({k(plat::VK_END), kPosicao}), {"fala: 3 1"}},
        {"page down and up", 9, 3, teclas({k(plat::VK_NEXT), k(plat::VK_PRIOR), kPosicao}),
         {"fala: z", "clique", "fala: ab", "clique", "fala: 1 1"}},
        {"a key with no command", 9, 3, teclas({texto("5"), k(plat::VK_F2)}),
         {"bipe", "clique", "bipe", "bipe", "clique", "bipe"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(revisa(c.coluna, c.linha, c.teclas), c.esperado);
    }
}

TEST_F(Revisao, F1ReadsTheWordAtTheCursor) {
    escreve(1, 1, "ab ----------");
    escreve(1, 2, "ab --");
    escreve(1, 3, "PMDB casa www");
    escreve(77, 4, "fim!");
    escreve(1, 5, "x ---");
    struct Caso {
        int coluna, linha;
        int vezes;
        Ouvido esperado;
        const char* posicao;
    };
    // Ten dashes from column 4 are heard as three dashes and three clicks, with the cursor at 14,
    // just past the run; runs of two or three get no clicks. PMDB and www are spelled, casa is
    // spoken whole. From column 77 "fim" is spoken without its "!", yet the cursor still goes on
    // to column 81.
    const Caso casos[] = {
        // The speech of "-" is its character sound.
        {4, 1, 1, {"fala: ---", "_45", "_45", "_45", "clique", "clique", "clique"}, "fala: 1 14"},
        {4, 2, 1, {"fala: --", "_45", "_45"}, "fala: 2 6"},
        {3, 5, 1, {"fala: ---", "_45", "_45", "_45"}, "fala: 5 6"},
        {1, 3, 3, {"_80", "_77", "_68", "_66", "fala: casa", "_119", "_119", "_119"}, "fala: 3 14"},
        {77, 4, 1, {"fala: fim", "clique"}, "fala: 4 81"},
        {80, 4, 1, {"fala: !", "_33", "clique"}, "fala: 4 81"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.posicao);
        std::vector<Tecla> ks(static_cast<std::size_t>(c.vezes), vk(plat::VK_F1));
        ks.insert(ks.end(), kPosicao.begin(), kPosicao.end());
        Ouvido esperado = c.esperado;
        esperado.push_back(c.posicao);
        EXPECT_EQ(revisa(c.coluna, c.linha, ks), esperado);
    }
}

TEST_F(Revisao, WordMoves) {
    escreve(1, 1, "um  dois. tres");
    const auto dir = k(plat::VK_RIGHT, MOD_CTRL), esq = k(plat::VK_LEFT, MOD_CTRL);
    // The stops are 5 (dois), 9 (the full stop counts by itself) and 11 (tres). With no further
    // word, the last press beeps and goes to 15, just past the text.
    EXPECT_EQ(revisa(1, 1, teclas({dir, kPosicao, dir, kPosicao, dir, kPosicao, dir, kPosicao})),
              (Ouvido{"clique", "fala: 1 5", "clique", "fala: 1 9", "clique", "fala: 1 11", "bipe", "fala: 1 15"}));
    // Going back visits 11, 9 and 5 with clicks. The step from 5 to column 1 already beeps, as
    // does another one from there.
    EXPECT_EQ(revisa(15, 1, teclas({esq, kPosicao, esq, kPosicao, esq, esq, kPosicao, esq, kPosicao})),
              (Ouvido{"clique", "fala: 1 11", "clique", "fala: 1 9", "clique", "bipe", "fala: 1 1", "bipe",
                      "fala: 1 1"}));
}

// Line 2 "tres quatro" below "um dois", "cinco" below it; on line 4 a field
// of another colour between two of the same colour.
class Trechos : public Revisao {
protected:
    void SetUp() override {
        Revisao::SetUp();
        escreve(1, 1, "um dois");
        escreve(1, 2, "tres quatro");
        escreve(1, 3, "cinco");
        escreve(1, 4, "um ");
        // Columns 1 to 3 have the default colour, 4 to 19 the other one, and 20 to 25 the default
        // again, with column 20 blank.
        escreve(4, 4, "dois tres quatro", 0x1F);
        escreve(20, 4, " cinco");
    }
};

TEST_F(Trechos, TwoKeyCommands) {
    const Ouvido vazias = cliques(21);  // lines 5 to 25
    struct Caso {
        const char* teclas;
        int coluna, linha;
        Ouvido esperado;
    };
    // The first key picks the extent (t all, i up to the cursor, f from the cursor) and the second
    // the unit (l line, t screen, c field). Line and field readings leave the cursor alone; screen
    // readings move it to column 1 of the last line read. At column 9, "il" stops before "tres"
    // but "ic" includes it. A wrong second key is consumed with the command.
    const Caso casos[] = {
        {"tl", 6, 2, {"fala: tres", "fala: quatro", "clique", "fala: 2 6"}},
        {"LL", 6, 2, {"fala: tres", "fala: quatro", "clique", "fala: 2 6"}},
        {"il", 6, 2, {"fala: tres", "clique", "fala: 2 6"}},
        {"fl", 6, 2, {"fala: quatro", "clique", "fala: 2 6"}},
        {"it", 6, 2, {"fala: um", "fala: dois", "clique", "fala: tres", "clique", "fala: 2 1"}},
        {"ft", 6, 3,
         junta({{"clique", "fala: um", "fala: dois", "fala: tres", "fala: quatro", "fala: cinco", "clique"},
                vazias, {"fala: 25 1"}})},
        {"ic", 9, 4, {"fala: dois", "fala: tres", "clique", "fala: 4 9"}},
        {"il", 9, 4, {"fala: um", "fala: dois", "clique", "fala: 4 9"}},
        {"tc", 9, 4, {"fala: dois", "fala: tres", "fala: quatro", "clique", "fala: 4 9"}},
        {"fc", 9, 4, {"fala: tres", "fala: quatro", "clique", "fala: 4 9"}},
        {"x", 9, 4, {"bipe", "clique", "bipe", "fala: 4 9"}},
        {"iz", 9, 4, {"bipe", "clique", "bipe", "fala: 4 9"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.teclas) + " from line " + std::to_string(c.linha));
        EXPECT_EQ(revisa(c.coluna, c.linha, teclas({texto(c.teclas), kPosicao})), c.esperado);
    }
    // The whole screen, and the cursor ends on the last row.
    EXPECT_EQ(revisa(6, 2, teclas({texto("tt"), kPosicao})),
              junta({{"fala: um", "fala: dois", "clique", "fala: tres", "fala: quatro", "clique", "fala: cinco",
                      "clique", "fala: um", "fala: dois", "fala: tres", "fala: quatro", "fala: cinco", "clique"},
                     vazias, {"fala: 25 1"}}));
}

TEST_F(Trechos, FieldsTabAndCtrlF1) {
    // Both limits are inclusive: 16 characters from column 4 end at 19.
    EXPECT_EQ(limitesDoCampo(9, 4).primeira, 4);
    EXPECT_EQ(limitesDoCampo(9, 4).ultima, 19);
    EXPECT_EQ(revisa(9, 4, teclas({texto("\t"), kPosicao, shiftTab, shiftTab,
                                   kPosicao, k(plat::VK_F1, MOD_CTRL)})),
              (Ouvido{"clique", "fala: 4 21", "clique", "clique", "fala: 4 2", "fala: um", "clique"}));
    // Here the colour is uniform, so only the characters ":" (column 5) and "|" (column 10)
    // separate fields.
    escreve(1, 6, "nome: Ana|x");
    // On a separator the range is empty, shown by primeira being greater than ultima (6 and 4).
    // From column 8 the field runs from 6, right after the colon, to 9, just before the bar.
    const LimitesCampo separador = limitesDoCampo(5, 6);
    EXPECT_EQ(separador.primeira, 6);
    EXPECT_EQ(separador.ultima, 4);
    EXPECT_EQ(limitesDoCampo(8, 6).primeira, 6);
    EXPECT_EQ(limitesDoCampo(8, 6).ultima, 9);
    // Tab beyond column 80 goes to the end of the line.
    EXPECT_EQ(revisa(2, 1, teclas({texto("\t"), kPosicao})), (Ouvido{"fala: 1 8"}));
}

// Column 81 (after a full line) holds no text: reading from there ends at once.
TEST_F(Trechos, ReadingFromColumn81Ends) {
    // 77 blanks and three letters fill all 80 columns, so End lands on 81.
    escreve(1, 8, std::string(77, ' ') + "fim");
    const std::vector<Tecla> fim = k(plat::VK_END);
    const std::vector<Tecla> casos[] = {
        k(plat::VK_F1, MOD_CTRL), texto("ic"), texto("tc"), texto("fc"),
    };
    for (const auto& leitura : casos) {
        EXPECT_EQ(revisa(1, 8, teclas({fim, leitura, kPosicao})), (Ouvido{"clique", "fala: 8 81"}));
    }
    // "il" reads what lies before the cursor, so it still finds text from column 81.
    EXPECT_EQ(revisa(1, 8, teclas({fim, texto("il"), kPosicao})), (Ouvido{"fala: fim", "clique", "fala: 8 81"}));
}

TEST_F(Trechos, WithASpeechServerEachLineIsOneText) {
    servidorAtivo = true;
    EXPECT_EQ(revisa(4, 2, teclas({texto("ft"), kPosicao})),
              junta({{"fala: s quatro" + std::string(69, ' '), "clique", "fala: cinco" + std::string(75, ' '),
                      "clique", "fala: um dois tres quatro cinco" + std::string(55, ' '), "clique"},
                     [] {
                         Ouvido v;
                         for (int i = 0; i < 21; ++i) {
                             v.push_back("fala: " + std::string(80, ' '));
                             v.push_back("clique");
                         }
                         return v;
                     }(),
                     {"fala: 25 1"}}));
}

TEST_F(Trechos, JumpsToTheFirstAndLastLetter) {
    // The last line with text starts with digits at column 3 and ends with "c" at column 8. The
    // jump reads the whole line and stops on that letter, not one past it as End does.
    escreve(1, 5, "  12 abc");
    EXPECT_EQ(revisa(40, 7, teclas({k(plat::VK_PRIOR, MOD_CTRL), kPosicao})),
              (Ouvido{"fala: um", "fala: dois", "clique", "fala: 1 1"}));
    EXPECT_EQ(revisa(40, 7, teclas({k(plat::VK_NEXT, MOD_CTRL), kPosicao})),
              (Ouvido{"fala: 12", "fala: abc", "clique", "fala: 5 8"}));
}

TEST_F(Revisao, LineAndColumnEntry) {
    const Ouvido pede = {"fala: Entre linha e coluna"};
    EXPECT_EQ(revisa(1, 1, teclas({k(plat::VK_F6), texto("0507"), kPosicao})),
              junta({pede, {"_48", "_53", "_48", "_55", "fala: 5 7"}}));
    EXPECT_EQ(revisa(3, 2, teclas({k(plat::VK_F6), texto("12x"), kPosicao})),
              junta({pede, {"_49", "_50", "bipe", "bipe", "fala: 2 3"}}));
    EXPECT_EQ(revisa(3, 2, teclas({k(plat::VK_F6), texto("9901"), kPosicao})),
              junta({pede, {"_57", "_57", "_48", "_49", "bipe", "fala: 25 1"}}));
}

TEST_F(Revisao, SearchAndItsTextKeptBetweenUses) {
    escreve(1, 1, "abc xyz abc");
    escreve(1, 3, "o abc");
    const Ouvido pede = {"fala: Qual texto"};
    // Typing with a correction; the match must start after the cursor.
    EXPECT_EQ(revisa(1, 1, teclas({k(plat::VK_F5), texto("abd\bc\r"), kPosicao, k(plat::VK_F5, MOD_CTRL), kPosicao,
                                   k(plat::VK_F5, MOD_CTRL), kPosicao})),
              junta({pede,
                     {"_97", "_98", "_100", "_DEL", "_100", "_99", "clique", "fala: 1 9", "clique", "fala: 3 3",
                      "bipe", "bipe", "fala: 3 3"}}));
    EXPECT_EQ(textoProcurado, "abc");
    EXPECT_EQ(revisa(1, 2, teclas({k(plat::VK_F5, MOD_CTRL), kPosicao})), (Ouvido{"clique", "fala: 3 3"}))
        << "the text is kept for the next review";
    // Only left of the cursor on its line, nowhere below.
    EXPECT_EQ(revisa(5, 3, teclas({k(plat::VK_F5, MOD_CTRL)})), (Ouvido{"bipe", "bipe"}));
    // This Esc ends only the text entry, so the review goes on and still takes Ctrl+F5.
    EXPECT_EQ(revisa(1, 1, teclas({k(plat::VK_F5), texto("ab\x1b"), k(plat::VK_F5, MOD_CTRL)})),
              junta({pede, {"_97", "_98", "bipe", "bipe"}}));
    EXPECT_EQ(textoProcurado, "") << "Esc leaves an empty search text, which never matches";
}

TEST_F(Revisao, CtrlCCopiesTheWholeScreen) {
    escreve(1, 1, "primeira");
    escreve(75, 25, "ultima");
    revisa(1, 1, texto("\x03"));
    // 25 lines of 80 columns plus CR and LF make 2050 bytes, so the buffer has room to spare, and
    // its zero fill ends the string built from it.
    std::vector<char> b(4000);
    leAreaTransferencia(b.data(), b.size());
    const std::string copia(b.data());
    // ASSERT, not EXPECT: on a shorter copy the substr calls below could throw.
    ASSERT_EQ(copia.size(), 25u * 82u);
    EXPECT_EQ(copia.substr(0, 82), "primeira" + std::string(72, ' ') + "\r\n");
    EXPECT_EQ(copia.substr(24 * 82 + 74, 8), "ultima\r\n");
}

}  // namespace
