/*
 * Checks reading of INI settings, first from a text in memory and then from a file found through
 * the Windows directory. A default value tells a key that is missing from one that is present but
 * empty.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include "tests/support/temporario.h"

namespace {

// Mixes both line endings, and repeats a key and a section in other letter case, so that one text
// serves all the rules.
const char* kIni =
    "; comment line\r\n"
    "[Video]\r\n"
    "  Fonte =  \"Lucida Console\"  \r\n"
    "CORLETRA=15\n"
    "corletra=9\n"
    "VAZIA=\n"
    "Aspas='x'\n"
    "Meia=\"abc\n"
    "[TRADUTOR]\n"
    "dirLetras=c:\\kelmor\\som\\letras\n"
    "[VIDEO]\n"
    "AMPLIF=4\n";

TEST(Profile, LookupRules) {
    struct Caso { const char* secao; const char* chave; const char* esperado; };
    const Caso casos[] = {
        {"VIDEO", "FONTE", "Lucida Console"},     // case, blanks, quotes
        {"video", "CORLETRA", "15"},              // the first key wins
        {"VIDEO", "VAZIA", ""},                   // present but empty
        {"VIDEO", "ASPAS", "x"},                  // single quotes too
        {"VIDEO", "MEIA", "\"abc"},               // an unmatched quote stays
        {"VIDEO", "AMPLIF", "padrao"},            // only the first section counts
        {"TRADUTOR", "DIRLETRAS", "c:\\kelmor\\som\\letras"},
        {"TRADUTOR", "FONTE", "padrao"},          // key of another section
        {"NADA", "FONTE", "padrao"},
        {"VIDEO", "; comment line", "padrao"},
    };
    // 255 is far more than any value here, so nothing is cut.
    for (const auto& c : casos)
        EXPECT_EQ(plat::lePerfilTexto(kIni, c.secao, c.chave, "padrao", 255), c.esperado)
            << c.secao << "/" << c.chave;
}

// The size counts the closing NUL: 7 leaves room for the six letters of "Lucida". The default is
// cut the same way, and size 0 gives an empty text.
TEST(Profile, CutsToTheBuffer) {
    EXPECT_EQ(plat::lePerfilTexto(kIni, "VIDEO", "FONTE", "", 7), "Lucida");
    EXPECT_EQ(plat::lePerfilTexto(kIni, "VIDEO", "NADA", "longo padrao", 6), "longo");
    EXPECT_EQ(plat::lePerfilTexto(kIni, "VIDEO", "FONTE", "", 0), "");
}

TEST(Profile, BareNameIsReadFromTheWindowsDirectoryWithoutRegardToCase) {
    teste::DiretorioTemporario dir;
    dir.escreve("tevila.ini", "[SINTETIZADOR]\nVELOCIDADE=3\n");
    teste::Ambiente windir("TEVILA_WINDIR", dir.str());
    EXPECT_EQ(plat::lePerfil("TEVILA.INI", "sintetizador", "velocidade", "1", 80), "3");
    // A missing file gives the default, like a missing key.
    EXPECT_EQ(plat::lePerfil("OUTRO.INI", "sintetizador", "velocidade", "1", 80), "1");
}

}  // namespace
