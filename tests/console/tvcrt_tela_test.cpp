// The text window: writing, scrolling, painting, settings, clipboard,
// standard output and the ways the program ends.
#include <thread>

#include "platform/cp1252.h"
#include "tests/console/tvcrt_teste.h"

using namespace console;
using teste::TvCrtTeste;
using namespace plat::literais;

namespace {

class Tela : public TvCrtTeste {
protected:
    // The picture the backend holds must be what the grid says.
    static void confirmaPintura() {
        const auto* p = plat::pinturaHeadless();
        // ASSERT leaves only this helper, so a calling test goes on after a failure here. The
        // picture must already exist when the helper is called.
        ASSERT_NE(p, nullptr);
        for (int l = 1; l <= kLinhas; ++l)
            for (int c = 1; c <= kColunas; ++c) {
                const plat::CelulaPintada& cel = (*p)[(l - 1) * kColunas + c - 1];
                uint8_t a = atributoEm(c, l);
                // The low four bits of the attribute choose the letter colour and the high four
                // the background, and both pass through tabelaCores before the palette. With 0x2F
                // the letter takes entry 15 and the background entry 2.
                auto t = corDaPaleta(tabelaCores[a & 15]), f = corDaPaleta(tabelaCores[a >> 4]);
                ASSERT_EQ(cel, (plat::CelulaPintada{caractereEm(c, l), {t[0], t[1], t[2]}, {f[0], f[1], f[2]}}))
                    << "cell " << c << "," << l;
            }
    }
};

TEST_F(Tela, LongLineWrapsAfterColumn80) {
    escreveTexto(std::string(80, 'x'));
    // A full line leaves the cursor at column 81, past the last cell. The wrap waits for the next
    // character, so exactly 80 characters do not open a blank line.
    EXPECT_EQ(colunaAtual(), 81);
    EXPECT_EQ(linhaAtual(), 1);
    escreveTexto("y");
    EXPECT_EQ(linha(1), std::string(80, 'x'));
    EXPECT_EQ(linha(2), "y");
    EXPECT_EQ(colunaAtual(), 2);
}

TEST_F(Tela, ControlBytes) {
    struct Caso {
        std::string entrada, linha1, linha2;
        int coluna, linhaFinal;
    };
    // In the last case the cursor stands at column 81, so the backspace goes to column 80 and
    // blanks it, leaving 79 letters. In the carriage return case the X replaces only the first
    // letter, since returning erases nothing.
    const Caso casos[] = {
        {"\bab", "ab", "", 3, 1},              // backspace in column 1 does nothing
        {"abc\b", "ab", "", 3, 1},             // backspace blanks the cell it moves onto
        {"a\tb\x01\x1b", "ab", "", 3, 1},      // other control bytes leave no trace
        {"abc\rX", "Xbc", "", 2, 1},
        {"ab\ncd", "ab", "cd", 3, 2},          // line feed also returns to column 1
        {std::string(80, 'z') + "\b", std::string(79, 'z'), "", 80, 1},
    };
    for (const Caso& c : casos) {
        reiniciaJanela();
        escreveTexto(c.entrada);
        // linha() drops trailing blanks, so a cell blanked by a backspace shows up as a shorter
        // text.
        EXPECT_EQ(linha(1), c.linha1) << c.entrada;
        EXPECT_EQ(linha(2), c.linha2) << c.entrada;
        EXPECT_EQ(colunaAtual(), c.coluna) << c.entrada;
        EXPECT_EQ(linhaAtual(), c.linhaFinal) << c.entrada;
    }
}

TEST_F(Tela, LineFeedOnLastLineScrollsAndRepaints) {
    // Both values of LENTO must end with the same grid and the same picture.
    for (const char* lento : {"N", "S"}) {
        reiniciaJanela();
        abreCom(std::string("[VIDEO]\nLENTO=") + lento + "\nCORFUNDO=1\n");
        for (int i = 1; i <= 25; ++i) {
            // Three backgrounds in turn make neighbouring lines differ, so a picture scrolled
            // without its colours fails confirmaPintura.
            corDeFundo(i % 3);
            escreveTexto("linha " + std::to_string(i) + "\n");
        }
        EXPECT_EQ(linha(1), "linha 2") << lento;
        EXPECT_EQ(linha(24), "linha 25") << lento;
        EXPECT_EQ(linha(25), "") << lento;
        EXPECT_EQ(linhaAtual(), 25);
        // The line that scrolls in takes the attribute in force at that moment, here background 1
        // because 25 % 3 is 1.
        EXPECT_EQ(atributoEm(1, 25), atributoTexto);
        confirmaPintura();
    }
}

TEST_F(Tela, WritingPaintsOnlyTheChangedCells) {
    abreJanela();
    escreveTexto("prompt ");
    // The count is taken after the first text, so the cells painted for opening the window and for
    // the prompt stay out of the difference.
    long long antes = plat::celulasPintadasHeadless();
    escreveTexto("abc");
    EXPECT_EQ(plat::celulasPintadasHeadless() - antes, 3);
    // A new background must show only in cells written from now on. The full comparison at the end
    // also covers a jump of the cursor and bytes above 127.
    corDeFundo(4);
    escreveTexto("de");
    vaiPara(70, 3);
    escreveTexto("\xe7\xe3o");
    confirmaPintura();
}

TEST_F(Tela, CursorPositionsAreClamped) {
    struct Caso { int c, l, esperadaC, esperadaL; };
    // Each coordinate is brought into range by itself, columns to 1..80 and lines to 1..25: (-5,
    // 7) becomes (1, 7).
    for (Caso k : {Caso{0, 0, 1, 1}, Caso{200, 99, 80, 25}, Caso{-5, 7, 1, 7}, Caso{40, 25, 40, 25}}) {
        vaiPara(k.c, k.l);
        EXPECT_EQ(colunaAtual(), k.esperadaC);
        EXPECT_EQ(linhaAtual(), k.esperadaL);
    }
    // Reading outside the grid is not clamped as the cursor is: it gives a blank, or attribute 0,
    // and not the nearest cell.
    EXPECT_EQ(caractereEm(0, 1), ' ');
    EXPECT_EQ(caractereEm(81, 1), ' ');
    EXPECT_EQ(atributoEm(1, 26), 0);
}

TEST_F(Tela, ClearToEndOfLineUsesCurrentAttribute) {
    escreveTexto("abcdef");
    vaiPara(3, 1);
    corDeFundo(2);
    // Clearing starts at the cursor's own cell, so columns 3 to 80 become blanks with 0x2F
    // (background 2, letter 15), while column 2 keeps 0x0F.
    limpaFimLinha();
    EXPECT_EQ(linha(1), "ab");
    EXPECT_EQ(atributoEm(2, 1), 0x0F);
    EXPECT_EQ(atributoEm(3, 1), 0x2F);
    EXPECT_EQ(atributoEm(80, 1), 0x2F);
    confirmaPintura();
}

TEST(TabelaCores, Parsing) {
    struct Caso {
        const char* valor;
        std::array<uint8_t, 16> esperada;
    };
    const std::array<uint8_t, 16> id = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Builds an expected table from the identity table, changing only the listed entries.
    auto com = [&](std::initializer_list<std::pair<int, uint8_t>> mudancas) {
        auto t = id;
        for (auto [i, v] : mudancas) t[i] = v;
        return t;
    };
    // Reading stops at the first item that is not a number, so the 4 after x is never stored. A
    // 17th value is dropped, and 20 is stored as it is although the table has 16 entries.
    const Caso casos[] = {
        {"15,14,13", com({{0, 15}, {1, 14}, {2, 13}})},
        {"9, 1, 2", com({{0, 9}})},          // blanks after a comma end the reading
        {" 9,1", id},                        // a leading blank shortens what is read
        {"7,8,x,4", com({{0, 7}, {1, 8}})},
        {"", id},
        {"abc", id},
        {"1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,9", com({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1},
                                                   {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1},
                                                   {13, 1}, {14, 1}, {15, 1}})},
        {"20", com({{0, 20}})},
        {"4294967297,3", id},               // beyond a 32-bit number: not a number
    };
    for (const Caso& c : casos) {
        // Starting from the identity table shows that entries the text does not reach keep their
        // old value.
        auto t = id;
        leTabelaCores(c.valor, t);
        EXPECT_EQ(t, c.esperada) << c.valor;
    }
    // An index beyond the palette gives black, which is what a stored 20 paints as.
    EXPECT_EQ(corDaPaleta(20), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(corDaPaleta(5), (std::array<uint8_t, 3>{142, 0, 142}));
}

TEST_F(Tela, SettingsReadWhenTheWindowOpens) {
    abreCom("[VIDEO]\nTABCORES=15,14,13\nCORFUNDO=1\nCORLETRA=14\nCORESFIXAS=sim\nCANTOTELA=NAO\n"
            "FONTE=Nada Mono\nPESOLETRA=400\n");
    // 0x1E is background 1 in the high half and letter 14 in the low half. The attribute keeps the
    // configured indexes even though TABCORES remaps entry 1; the table applies only when
    // painting.
    EXPECT_EQ(atributoTexto, 0x1E);
    EXPECT_EQ(tabelaCores[0], 15);
    EXPECT_EQ(tabelaCores[3], 3);
    corDeFundo(5);  // fixed colours: no change
    EXPECT_EQ(atributoTexto, 0x1E);
    const plat::ConfiguracaoJanela* c = plat::configuracaoHeadless();
    ASSERT_NE(c, nullptr);
    // CANTOTELA works in reverse: NAO gives a maximized window and SIM does not.
    EXPECT_TRUE(c->maximizada);
    EXPECT_EQ(c->fonte.face, "Nada Mono");
    EXPECT_EQ(c->fonte.peso, 400);
    EXPECT_FALSE(c->titulo.empty());
}

TEST_F(Tela, SettingsDefaultsAndEmptyValues) {
    struct Caso {
        const char* ini;
        uint8_t atributo;
        bool maximizada;
        int largura, altura;
    };
    // A missing key and an empty one differ: without CORLETRA the letter is 15, with an empty one
    // it is 7. An empty CANTOTELA maximizes, a missing one does not. CORLETRA=20 ends as 4, its
    // low four bits.
    const Caso casos[] = {
        {"", 0x0F, false, 13, 28},  // work area 1024 x 734
        {"[VIDEO]\nCORFUNDO=\nCORLETRA=\nCANTOTELA=SIM\n", 0x07, false, 13, 28},
        {"[VIDEO]\nCORLETRA=20\nCANTOTELA=\nLARGURALETRA=9\nALTURALETRA=17\n", 0x04, true, 9, 17},
    };
    for (const Caso& k : casos) {
        reiniciaJanela();
        abreCom(k.ini);
        EXPECT_EQ(atributoTexto, k.atributo) << k.ini;
        const plat::ConfiguracaoJanela* c = plat::configuracaoHeadless();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->maximizada, k.maximizada) << k.ini;
        EXPECT_EQ(c->fonte.face, "Lucida Console");
        EXPECT_EQ(c->fonte.largura, k.largura) << k.ini;
        EXPECT_EQ(c->fonte.altura, k.altura) << k.ini;
        EXPECT_EQ(c->colunas, 80);
        EXPECT_EQ(c->linhas, 25);
    }
}

TEST_F(Tela, Clipboard) {
    // The explicit length puts a zero byte inside the text, and what is read back ends there.
    copiaParaAreaTransferencia(std::string_view("abc\0def", 7));
    char buf[8] = "zzzzzzz";
    leAreaTransferencia(buf, sizeof buf);
    EXPECT_STREQ(buf, "abc");
    // The size counts the terminating zero, so 3 leaves room for two characters.
    leAreaTransferencia(buf, 3);
    EXPECT_STREQ(buf, "ab");
    buf[0] = 'q';
    // With size 0 not even the terminator is written, so the q must survive.
    leAreaTransferencia(buf, 0);
    EXPECT_EQ(buf[0], 'q');
    copiaParaAreaTransferencia("Fun\xe7\xe3o");
    leAreaTransferencia(buf, sizeof buf);
    EXPECT_STREQ(buf, "Fun\xe7\xe3o");
}

TEST_F(Tela, StandardOutputIsBufferedUntilLineEnd) {
    escreveSaida("a\tb");
    EXPECT_EQ(linha(1), "");
    // The line feed releases everything collected so far, "ab" from the first call and "c" from
    // this one. The "d" after it waits for descarregaSaida().
    escreveSaida("c\nd");
    EXPECT_EQ(linha(1), "abc");
    EXPECT_EQ(linha(2), "");
    descarregaSaida();
    EXPECT_EQ(linha(2), "d");
    escreveSaida(std::string(130, 'w'));  // a full buffer is written without a line end
    EXPECT_EQ(linha(2).size(), 1u + 79u);
    EXPECT_EQ(linha(3), std::string(128 - 79, 'w'));
}

TEST_F(Tela, WaveDoneMessagesReachTheHook) {
    // Static, so that the lambda can reach it without a capture. It outlives the test body, hence
    // the clear before use.
    static std::vector<std::pair<void*, void*>> recebidos;
    recebidos.clear();
    ganchoFimDeSom([](void* d, void* c) { recebidos.emplace_back(d, c); });
    int disp, cab1, cab2;
    for (void* cab : {static_cast<void*>(&cab1), static_cast<void*>(&cab2)}) {
        plat::Msg m;
        m.id = plat::MSG_SOM_CONCLUIDO;
        m.dispositivo = &disp;
        m.cabecalho = cab;
        // The sound thread posts these.
        std::thread([m] { plat::postaMensagem(m); }).join();
    }
    // A message with another id must not reach the hook: two records are expected, not three.
    plat::Msg wake;
    wake.id = 1123;
    plat::postaMensagem(wake);
    processaMensagens();
    // Removes the hook so that later tests do not add to the list.
    ganchoFimDeSom(nullptr);
    ASSERT_EQ(recebidos.size(), 2u);
    EXPECT_EQ(recebidos[0], (std::pair<void*, void*>{&disp, &cab1}));
    EXPECT_EQ(recebidos[1].second, &cab2);
}

TEST_F(Tela, ClosingTheWindowEndsWithZero) {
    // EXPECT_EXIT runs its statement in a child process, so the exit code can be checked without
    // ending the test program.
    EXPECT_EXIT(fechaJanela(), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            posta(plat::MSG_FECHA, 0);
            processaMensagens();
        },
        ::testing::ExitedWithCode(0), "");
}

// Unlike closing the window, these two endings give 255. The first is noticed inside a timed wait
// and the second while waiting for a key.
TEST_F(Tela, QuitMessageAndCtrlBreakEndWith255) {
    EXPECT_EXIT(
        {
            posta(plat::MSG_SAI, 0);
            espera(1);
        },
        ::testing::ExitedWithCode(255), "");
    EXPECT_EXIT(
        {
            posta(plat::MSG_TECLA_DESCE, plat::VK_CANCEL, plat::MOD_CTRL);
            leTecla();
        },
        ::testing::ExitedWithCode(255), "");
}

}  // namespace
