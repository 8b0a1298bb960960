#include "platform/paths.h"

#include <gtest/gtest.h>

#include "tests/support/temporario.h"

namespace {

TEST(Paths, DriveMappingAndCaseInsensitiveComponents) {
    teste::DiretorioTemporario c, d;
    c.cria("kelmor/Som/letras");
    d.cria("Dados");
    teste::Ambiente driveC("TEVILA_DRIVE_C", c.str());
    teste::Ambiente driveD("TEVILA_DRIVE_D", d.str());
    struct Caso { const char* entrada; std::string esperado; };
    const Caso casos[] = {
        {"c:\\kelmor\\som\\letras\\", c.str() + "/kelmor/Som/letras/"},
        {"C:\\KELMOR\\SOM\\LETRAS\\_a.wav", c.str() + "/kelmor/Som/letras/_a.wav"},
        {"\\kelmor\\som", c.str() + "/kelmor/Som"},
        {"d:\\dados", d.str() + "/Dados"},
        {"C:\\", c.str() + "/"},
        {"/usr/share", "/usr/share"},
        {"relativo\\sub", "relativo/sub"},
        {"Fun\xE7\xE3o", "Fun\xC3\xA7\xC3\xA3o"},   // CP1252 in, UTF-8 out
    };
    for (const auto& k : casos) EXPECT_EQ(plat::caminhoNativo(k.entrada), k.esperado) << k.entrada;
}

TEST(Paths, DataRootAndWindowsDirectory) {
    teste::Ambiente raiz("TEVILA_ROOT", "/tmp/raiz");
    EXPECT_EQ(plat::raizDados(), "/tmp/raiz");
    EXPECT_EQ(plat::diretorioWindows(), "/tmp/raiz/windows");
    teste::Ambiente windir("TEVILA_WINDIR", "/tmp/win");
    EXPECT_EQ(plat::diretorioWindows(), "/tmp/win");
}

}  // namespace
