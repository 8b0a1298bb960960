// The keyboard: key bytes, Alt codes, the buffer limit, Braille chords in
// modes 1 and 2, line input, waiting for a key and the tone image.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/sound.h"
#include "tests/console/tvcrt_teste.h"

using namespace console;
using teste::TvCrtTeste;
using plat::MOD_ALT;
using plat::MOD_CTRL;
using plat::MOD_SHIFT;

namespace {

using Bytes = std::vector<int>;

class Teclado : public TvCrtTeste {
protected:
    // A Braille chord: every key goes down, then every key comes up.
    static void acorde(std::string_view teclas, uint32_t mods = 0) {
        for (char t : teclas) posta(plat::MSG_TECLA_DESCE, t == ' ' ? int{plat::VK_SPACE} : int{t}, mods);
        for (char t : teclas) {
            // The character messages of the letters arrive too and must be ignored.
            posta(plat::MSG_CARACTERE, t == ' ' ? ' ' : t + 32, mods);
        }
        for (char t : teclas) posta(plat::MSG_TECLA_SOBE, t == ' ' ? int{plat::VK_SPACE} : int{t}, mods);
    }
    // Chords separated by '|'; the text typed.
    static std::string digita(std::string_view acordes) {
        std::size_t i = 0;
        while (i <= acordes.size()) {
            std::size_t f = acordes.find('|', i);
            if (f == std::string_view::npos) f = acordes.size();
            acorde(acordes.substr(i, f - i));
            i = f + 1;
        }
        std::string s;
        for (int b : bytes()) s += static_cast<char>(b);
        return s;
    }
};

TEST_F(Teclado, TranslationTable) {
    struct Caso {
        int tecla;
        uint32_t mods;
        Bytes esperados;
    };
    const Caso casos[] = {
        {plat::VK_F1, 0, {0, 59}},          {plat::VK_F1, MOD_CTRL, {0, 94}},
        {plat::VK_F12, 0, {0, 70}},         {plat::VK_F12, MOD_CTRL, {0, 105}},
        {plat::VK_F10, MOD_SHIFT, {0, 68}}, {plat::VK_INSERT, 0, {0, 82}},
        {plat::VK_INSERT, MOD_SHIFT, {0, 254}}, {plat::VK_INSERT, MOD_CTRL, {0, 255}},
        {plat::VK_INSERT, MOD_CTRL | MOD_SHIFT, {0, 255}},
        {plat::VK_DELETE, 0, {0, 83}},      {plat::VK_DELETE, MOD_CTRL, {0, 83}},
        {plat::VK_HOME, 0, {0, 71}},        {plat::VK_HOME, MOD_CTRL, {0, 119}},
        {plat::VK_END, MOD_CTRL, {0, 117}}, {plat::VK_PRIOR, 0, {0, 73}},
        {plat::VK_PRIOR, MOD_CTRL, {0, 132}}, {plat::VK_NEXT, MOD_CTRL, {0, 118}},
        {plat::VK_UP, 0, {0, 72}},          {plat::VK_DOWN, MOD_CTRL, {0, 114}},
        {plat::VK_LEFT, MOD_CTRL, {0, 115}}, {plat::VK_RIGHT, 0, {0, 77}},
        {plat::VK_ESCAPE, 0, {}},           {plat::VK_SHIFT, MOD_SHIFT, {}},
    };
    for (const Caso& c : casos) {
        posta(plat::MSG_TECLA_DESCE, c.tecla, c.mods);
        EXPECT_EQ(bytes(), c.esperados) << "key " << c.tecla << " mods " << c.mods;
    }
}

TEST_F(Teclado, Characters) {
    struct Caso {
        int caractere;
        uint32_t mods;
        int esperado;
    };
    for (Caso c : {Caso{'a', 0, 'a'}, Caso{8, 0, 8}, Caso{8, MOD_CTRL, 127}, Caso{13, 0, 13},
                   Caso{13, MOD_CTRL, 10}, Caso{3, MOD_CTRL, 3}, Caso{0xE7, 0, 0xE7}, Caso{27, 0, 27}}) {
        posta(plat::MSG_CARACTERE, c.caractere, c.mods);
        EXPECT_EQ(bytes(), Bytes{c.esperado}) << c.caractere;
    }
}

TEST_F(Teclado, AltCodes) {
    struct Caso {
        int tecla;
        uint32_t mods;
        Bytes esperados;
    };
    const Caso casos[] = {
        {'A', MOD_CTRL | MOD_ALT, {0, 30}},  {'Z', MOD_CTRL | MOD_ALT, {0, 44}},
        {'M', MOD_CTRL | MOD_ALT | MOD_SHIFT, {0, 50}},
        {'1', MOD_CTRL | MOD_ALT, {0, 120}}, {'9', MOD_CTRL | MOD_ALT, {0, 128}},
        {'0', MOD_CTRL | MOD_ALT, {0, 129}},
        {'A', MOD_ALT, {}},                  // a system key: the system's while break is on
        {plat::VK_F4, MOD_ALT, {}},
        {plat::VK_LEFT, MOD_ALT, {0, 75}},   // except Alt+Left and Alt+Right
        {plat::VK_RIGHT, MOD_ALT, {0, 77}},
        {plat::VK_HOME, MOD_CTRL | MOD_ALT, {0, 119}},
    };
    for (const Caso& c : casos) {
        pressiona(c.tecla, c.mods);
        EXPECT_EQ(bytes(), c.esperados) << "key " << c.tecla << " mods " << c.mods;
    }
    // F10 is a system key even without Alt.
    posta(plat::MSG_TECLA_DESCE, plat::VK_F10, 0, true);
    EXPECT_EQ(bytes(), Bytes{});
}

TEST_F(Teclado, TypingAheadBeyond64BytesIsLost) {
    for (int i = 0; i < 70; ++i) posta(plat::MSG_CARACTERE, 'a' + i % 26);
    Bytes b = bytes();
    ASSERT_EQ(b.size(), 64u);
    EXPECT_EQ(b[63], 'a' + 63 % 26);
    // With 63 bytes waiting a two-byte key does not fit, a character does.
    for (int i = 0; i < 63; ++i) posta(plat::MSG_CARACTERE, 'x');
    posta(plat::MSG_TECLA_DESCE, plat::VK_F1);
    pressiona('B', MOD_CTRL | MOD_ALT);
    posta(plat::MSG_CARACTERE, 'y');
    b = bytes();
    ASSERT_EQ(b.size(), 64u);
    EXPECT_EQ(b.back(), 'y');
}

TEST_F(Teclado, BrailleMode1Chords) {
    defineModoBraille(1);
    struct Caso {
        const char* acordes;
        std::string esperado;
    };
    const Caso casos[] = {
        {"F", "a"},
        {"FD", "b"},
        {"FDSJKL", "\xe9"},
        {" ", " "},
        {" F", "\x01"},
        {"G", " "},        // a letter outside the chord keys has no dots
        {"SJKL|F", "#a"},  // no number sign rules in mode 1
        {"JL|F", "{a"},
        {"F|DF|SDF", "abl"},
    };
    for (const Caso& c : casos) EXPECT_EQ(digita(c.acordes), c.esperado) << c.acordes;
    // Letters typed as characters are chords' business: they leave nothing.
    posta(plat::MSG_CARACTERE, 'q');
    posta(plat::MSG_CARACTERE, ' ');
    EXPECT_EQ(bytes(), Bytes{});
    // With Ctrl the keys are ordinary keys again.
    posta(plat::MSG_TECLA_DESCE, 'F', MOD_CTRL);
    posta(plat::MSG_CARACTERE, 6, MOD_CTRL);
    posta(plat::MSG_TECLA_SOBE, 'F', MOD_CTRL);
    EXPECT_EQ(bytes(), Bytes{6});
}

TEST_F(Teclado, BrailleChordWaitsForEveryKey) {
    defineModoBraille(1);
    posta(plat::MSG_TECLA_DESCE, 'F');
    posta(plat::MSG_TECLA_DESCE, 'F');  // auto-repeat
    posta(plat::MSG_TECLA_DESCE, 'D');
    posta(plat::MSG_TECLA_SOBE, 'F');
    EXPECT_EQ(bytes(), Bytes{});
    posta(plat::MSG_TECLA_SOBE, 'D');
    EXPECT_EQ(bytes(), Bytes{'b'});
}

TEST_F(Teclado, BrailleMode2Signs) {
    defineModoBraille(2);
    struct Caso {
        const char* acordes;
        std::string esperado;
    };
    const Caso casos[] = {
        {"SJKL|F|S", "1."},               // number sign, a -> 1, apostrophe -> full stop
        {"SJKL|F|FD|DK|J|FDS| |F", "12:^l a"},
        {"SJKL|DJK|K|FD", "0~b"},        // ~ ends number mode and is typed
        {"JL|F|F", "Aa"},
        {"JL|JL|F|FD|FJ| |F", "ABC a"},   // capitals until a chord with the space bar
        {"JL|JL|F| F|F", "A\x01" "a"},
        {"JL|SJKL|F", "1"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(digita(c.acordes), c.esperado) << c.acordes;
        digita(" ");  // clear the signs for the next case
    }
}

TEST_F(Teclado, NonChordKeyClearsTheBrailleSigns) {
    defineModoBraille(2);
    digita("JL|JL");
    pressiona('1', 0, '1');  // the digit key types its digit and ends the capitals
    EXPECT_EQ(digita("F"), "1a");
    digita("SJKL");
    pressiona(plat::VK_DOWN);
    EXPECT_EQ(digita("F"), std::string("\0\x50" "a", 3));
}

TEST_F(Teclado, BrailleModeKeys) {
    struct Passo {
        int tecla;
        int modo;
    };
    // Shift does not matter: under X only Ctrl+Alt+Shift+F11/F12 reach a window.
    for (Passo p : {Passo{plat::VK_F11, 1}, Passo{plat::VK_F11, 2}, Passo{plat::VK_F11, 1},
                    Passo{plat::VK_F12, 0}, Passo{plat::VK_F11, 1}}) {
        pressiona(p.tecla, MOD_CTRL | MOD_ALT | MOD_SHIFT);
        EXPECT_EQ(bytes(), Bytes{});
        EXPECT_EQ(modoBraille, p.modo);
    }
    defineModoBraille(7);
    EXPECT_EQ(modoBraille, 1);
}

TEST_F(Teclado, BrailleModeFromSettings) {
    abreCom("[BRAILLE]\nMODO=2\n");
    EXPECT_EQ(modoBraille, 2);
    reiniciaJanela();
    abreCom("[BRAILLE]\nMODO=7\n");  // low two bits: 3, which counts as 1
    EXPECT_EQ(modoBraille, 1);
}

TEST_F(Teclado, LineInput) {
    escreveTexto("> ");
    for (int c : {int{'a'}, int{'b'}, 8, int{'c'}, 0xE7}) posta(plat::MSG_CARACTERE, c);
    posta(plat::MSG_TECLA_DESCE, plat::VK_UP);  // types nothing
    posta(plat::MSG_CARACTERE, 9);
    posta(plat::MSG_CARACTERE, 13);
    char buf[128];
    int n = leLinhaEntrada(buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n), "ac\xe7\r\n");
    EXPECT_EQ(linha(1), "> ac\xe7");
    EXPECT_EQ(linhaAtual(), 2);
    EXPECT_EQ(colunaAtual(), 1);
}

TEST_F(Teclado, LineInputKeepsRoomForTheLineEnd) {
    for (char c : std::string("abcdefg\r")) posta(plat::MSG_CARACTERE, c);
    char buf[5];
    int n = leLinhaEntrada(buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n), "abc\r\n");
    plat::injetaEntradaHeadless(std::string(200, 'z') + "\r");  // one key per read
    EXPECT_EQ(leLinhaPadrao(), std::string(126, 'z'));
}

TEST_F(Teclado, KeyReadWaitsForAPostFromAnotherThread) {
    abreJanela();
    std::thread t([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        posta(plat::MSG_CARACTERE, 'k');
    });
    EXPECT_EQ(leTecla(), 'k');
    t.join();
}

TEST_F(Teclado, InputIsDeliveredOnlyToAWaitingRead) {
    plat::injetaEntradaHeadless("\xc3\xa9x\r\n\xff\n");
    abreJanela();
    // Typed-ahead input does not count as a waiting key, so speech goes on.
    EXPECT_FALSE(teclaPressionada());
    Bytes lidos;
    for (int i = 0; i < 5; ++i) lidos.push_back(leTecla());
    EXPECT_EQ(lidos, (Bytes{0xE9, 'x', 13, 0xFF, 13}));
}

TEST_F(Teclado, EndOfInputClosesTheWindow) {
    EXPECT_EXIT(
        {
            plat::injetaEntradaHeadless("ab", true);
            leLinhaPadrao();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Tom, SquareWaveImage) {
    std::vector<uint8_t> w = imagemDoTom(800);
    ASSERT_GE(w.size(), 44u);
    auto u32 = [&](std::size_t at) { return w[at] | w[at + 1] << 8 | w[at + 2] << 16 | uint32_t(w[at + 3]) << 24; };
    EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(24), 11025u);
    EXPECT_EQ(w[34], 8);
    const uint32_t dados = u32(40);
    EXPECT_EQ(w.size(), 44u + dados);
    EXPECT_EQ(u32(4), 36u + dados);
    // Period 13 samples: 6 low, the rest high; periods start at k * 11025 / 800.
    const uint8_t* s = w.data() + 44;
    EXPECT_EQ(std::vector<uint8_t>(s, s + 14),
              (std::vector<uint8_t>{96, 96, 96, 96, 96, 96, 160, 160, 160, 160, 160, 160, 160, 96}));
    EXPECT_EQ(s[27], 96);   // third period starts at 27
    EXPECT_EQ(s[26], 160);
    // The last period starts at most 11025 - 13; the data ends where the next would begin.
    int ultimoK = 0;
    while (uint64_t(ultimoK + 1) * 11025 / 800 <= 11025 - 13) ++ultimoK;
    EXPECT_EQ(dados, uint64_t(ultimoK + 1) * 11025 / 800);
    EXPECT_EQ(s[dados - 1], 128);
    EXPECT_TRUE(imagemDoTom(0).empty());
    EXPECT_TRUE(imagemDoTom(-5).empty());
    EXPECT_EQ(imagemDoTom(11025).size(), 44u + 11025u);
}

TEST_F(Teclado, ModifiersOfTheKeyReadLast) {
    posta(plat::MSG_TECLA_DESCE, plat::VK_RIGHT, MOD_SHIFT | MOD_ALT);
    posta(plat::MSG_TECLA_DESCE, plat::VK_RIGHT, MOD_SHIFT);
    processaMensagens();
    // Before a read: the latest key message.
    EXPECT_TRUE(shiftPressionado());
    EXPECT_FALSE(altPressionado());
    // Each byte read brings the state of its own key.
    EXPECT_EQ(leTecla(), 0);
    EXPECT_TRUE(shiftPressionado() && altPressionado());
    EXPECT_EQ(leTecla(), 77);
    EXPECT_TRUE(altPressionado());
    EXPECT_EQ(leTecla(), 0);
    EXPECT_EQ(leTecla(), 77);
    EXPECT_TRUE(shiftPressionado());
    EXPECT_FALSE(altPressionado());
    posta(plat::MSG_CARACTERE, 'x');
    EXPECT_EQ(leTecla(), 'x');
    EXPECT_FALSE(shiftPressionado());
}

// Half the period of each tone recorded in the folder, in order: the first
// run of low samples.
std::vector<int> meiosPeriodos(const std::filesystem::path& pasta) {
    std::vector<std::filesystem::path> arquivos;
    for (const auto& e : std::filesystem::directory_iterator(pasta)) arquivos.push_back(e.path());
    std::sort(arquivos.begin(), arquivos.end());
    std::vector<int> v;
    for (const auto& a : arquivos) {
        std::ifstream f(a, std::ios::binary);
        std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        int n = 0;
        for (std::size_t i = 44; i < b.size() && static_cast<uint8_t>(b[i]) == 96; ++i) ++n;
        v.push_back(n);
    }
    return v;
}

TEST_F(Teclado, ModeSwitchTones) {
    struct Passo {
        int modo;
        std::vector<int> meios;  // 800 Hz: 6, 1600 Hz: 3, 400 Hz: 13, 100 Hz: 55
    };
    const Passo passos[] = {
        {1, {6, 3}}, {2, {6, 13}}, {0, {55}}, {0, {}}, {3, {6, 3}},
    };
    for (const Passo& p : passos) {
        teste::DiretorioTemporario sons;
        ASSERT_TRUE(plat::escolheSaidaSom("file:" + sons.str()));
        defineModoBraille(p.modo);
        ASSERT_TRUE(plat::escolheSaidaSom("null"));
        EXPECT_EQ(meiosPeriodos(sons.caminho()), p.meios) << "mode " << p.modo;
    }
}

}  // namespace
