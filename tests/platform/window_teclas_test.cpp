// The bytes terminals send for keys, decoded into window key messages.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/teclas_terminal.h"

namespace {

// "D<key>" for a key-down, "C<char>" for a character, "/<mods>" when any
// modifier is held, "!" for a system key.
std::string descreve(const std::vector<plat::Msg>& ms) {
    std::string s;
    for (const plat::Msg& m : ms) {
        if (!s.empty()) s += ' ';
        s += (m.id == plat::MSG_TECLA_DESCE ? "D" : m.id == plat::MSG_CARACTERE ? "C" : "?") + std::to_string(m.tecla);
        if (m.mods) s += "/" + std::to_string(m.mods);
        if (m.sistema) s += "!";
    }
    return s;
}

TEST(TeclasTerminal, Sequences) {
    struct Caso {
        std::string bytes;
        const char* esperado;
    };
    // mods: 1 Shift, 2 Ctrl, 4 Alt.
    const Caso casos[] = {
        {"a\xc3\xa7\xe7x", "C97 C231 C231 C120"},  // UTF-8, and a byte that is not UTF-8
        {"\x1b[A\x1b[B\x1b[C\x1b[D", "D38 D40 D39 D37"},
        {"\x1bOA\x1bOH\x1bOF", "D38 D36 D35"},
        {"\x1b[1;5A\x1b[1;5D", "D38/2 D37/2"},
        {"\x1b[1;3D", "D37/4!"},
        {"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~", "D36 D35 D36 D35 D36 D35"},
        {"\x1b[2~\x1b[2;2~\x1b[2;5~\x1b[3~\x1b[3;5~", "D45 D45/1 D45/2 D46 D46/2"},
        {"\x1b[5~\x1b[6~\x1b[5;5~", "D33 D34 D33/2"},
        {"\x1bOP\x1bOS\x1b[1;2P\x1b[1;5R", "D112 D115 D112/1 D114/2"},
        {"\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~", "D116 D117 D121! D122 D123"},
        {"\x1b[24;5~\x1b[23;7~", "D123/2 D122/6"},
        {"\x1b[[A\x1b[[E", "D112 D116"},
        {"\x03", "D67/2 C3/2"},
        {"\r\n\t", "D13 C13 D13/2 C13/2 D9 C9"},
        {"\x7f\x08", "D8 C8 D8/2 C8/2"},
        {"\x1c", "D3/2"},                     // Ctrl+\ is Ctrl+Break
        {"\x1b[Z", "D9/1 C9/1"},
        {"\x1b" "a\x1b" "A\x1b" "5", "D65/4! D65/5! D53/4!"},
        {"\x1b\x01", "D65/6"},                // Ctrl+Alt+A
        {"\x1b\x1b[A", "D27 C27 D38"},
        {"\x1b[99~\x1b[?1;2c\x1b[200~x", "C120"},  // unknown sequences leave nothing
        {"\x00\x1d", ""},
    };
    for (const Caso& c : casos) {
        std::string entrada = c.bytes;
        EXPECT_EQ(descreve(plat::decodificaTeclas(entrada, false)), c.esperado) << testing::PrintToString(c.bytes);
        EXPECT_EQ(entrada, "") << testing::PrintToString(c.bytes);
    }
}

TEST(TeclasTerminal, IncompleteSequencesWaitForTheTimeout) {
    struct Caso {
        std::string bytes;
        const char* depoisDoTempo;
    };
    const Caso casos[] = {
        {"\x1b", "D27 C27"},
        {"\x1b[", ""},
        {"\x1b[1;5", ""},
        {"\x1bO", "D79/5!"},
        {"\xc3", "C195"},
        {"\xe2\x82", "C226 C130"},
        {"\xe7", "C231"},
        {"\x1b\xc3", ""},                   // Alt with a non-letter is nothing
    };
    for (const Caso& c : casos) {
        std::string entrada = c.bytes;
        EXPECT_EQ(descreve(plat::decodificaTeclas(entrada, false)), "") << testing::PrintToString(c.bytes);
        EXPECT_EQ(entrada, c.bytes);
        EXPECT_EQ(descreve(plat::decodificaTeclas(entrada, true)), c.depoisDoTempo) << testing::PrintToString(c.bytes);
        EXPECT_EQ(entrada, "");
    }
    // The rest of a sequence arriving later completes it.
    std::string entrada = "x\x1b[1;";
    EXPECT_EQ(descreve(plat::decodificaTeclas(entrada, false)), "C120");
    entrada += "5B";
    EXPECT_EQ(descreve(plat::decodificaTeclas(entrada, false)), "D40/2");
}

}  // namespace
