/*
 * Checks how Windows paths are turned into native ones and where the data and settings directories
 * are looked for. All of it is steered by environment variables, which the tests set through
 * teste::Ambiente objects: a value lasts as long as its object, so scopes and the order of
 * declaration decide what each call sees.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "tests/support/temporario.h"

namespace {

TEST(Paths, DriveMappingAndCaseInsensitiveComponents) {
    teste::DiretorioTemporario c, d;
    c.cria("kelmor/Som/letras");
    d.cria("Dados");
    teste::Ambiente driveC("TEVILA_DRIVE_C", c.str());
    teste::Ambiente driveD("TEVILA_DRIVE_D", d.str());
    struct Caso { const char* entrada; std::string esperado; };
    // The drive prefix gives way to the directory of its variable, and a path that starts with a
    // backslash goes to drive C. Components that exist take their spelling from the disk, so "som"
    // becomes "Som"; _a.wav was never made and stays as written.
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
    // An explicit Windows directory wins over the one derived from the root.
    teste::Ambiente windir("TEVILA_WINDIR", "/tmp/win");
    EXPECT_EQ(plat::diretorioWindows(), "/tmp/win");
}

}  // namespace

namespace {

// The Windows directory: TEVILA_WINDIR, then the user's folder when it holds
// a TEVILA.INI (in any case), then the data root's windows/.
TEST(Paths, WindowsDirectoryPrefersTheUsersSettings) {
    // Each candidate gets its own directory, so the path returned tells which rule was applied.
    // vazio has the tevila folder but no settings file in it.
    teste::DiretorioTemporario raiz, config, casa, vazio;
    config.escreve("tevila/tevila.ini", "[TRADUTOR]\n");
    casa.escreve(".config/tevila/TEVILA.INI", "[TRADUTOR]\n");
    vazio.cria("tevila");
    teste::Ambiente r("TEVILA_ROOT", raiz.str());
    teste::Ambiente h("HOME", casa.str());
    {
        teste::Ambiente guarda("XDG_CONFIG_HOME", "");  // restores the caller's value
        ::unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(plat::diretorioWindows(), casa.str() + "/.config/tevila");
        // The default folder must be found just as when the variable is not set at all.
        for (const char* xdg : {"", "config"}) {  // empty or relative: ignored, ~/.config
            teste::Ambiente x("XDG_CONFIG_HOME", xdg);
            EXPECT_EQ(plat::diretorioWindows(), casa.str() + "/.config/tevila") << xdg;
        }
    }
    {
        teste::Ambiente x("XDG_CONFIG_HOME", config.str());
        EXPECT_EQ(plat::diretorioWindows(), config.str() + "/tevila");
        // TEVILA_WINDIR wins even while the user's folder holds a settings file.
        teste::Ambiente w("TEVILA_WINDIR", "/tmp/win");
        EXPECT_EQ(plat::diretorioWindows(), "/tmp/win");
    }
    teste::Ambiente x("XDG_CONFIG_HOME", vazio.str());  // a folder without TEVILA.INI
    // A valid XDG_CONFIG_HOME replaces ~/.config altogether: casa still holds a TEVILA.INI there,
    // but it is not tried.
    EXPECT_EQ(plat::diretorioWindows(), raiz.str() + "/windows");
}

// Relative paths of the environment are taken against the start directory,
// once; absolute ones, other variables and other sound outputs stay.
TEST(Paths, RelativeEnvironmentPathsBecomeAbsolute) {
    teste::DiretorioTemporario inicio;
    teste::VoltaDiretorio volta;
    std::filesystem::current_path(inicio.caminho());
    // Read back after entering, since the system may spell the path otherwise than the temporary
    // directory does.
    const std::string base = std::filesystem::current_path().string();
    // The start directory is simply put in front, so "../win" keeps its dots. For sound only the
    // part after "file:" is a path. TEVILA_DRIVE_XY names no single drive letter and is left
    // alone.
    struct Caso { const char* nome; const char* valor; std::string esperado; };
    const Caso casos[] = {
        {"TEVILA_ROOT", "raiz", base + "/raiz"},
        {"TEVILA_WINDIR", "../win", base + "/../win"},
        {"TEVILA_DRIVE_D", "dados", base + "/dados"},
        {"TEVILA_DRIVE_E", "/abs/e", "/abs/e"},
        {"TEVILA_TRANSCRIPT", "t.txt", base + "/t.txt"},
        {"TEVILA_AUDIO", "file:sons", "file:" + base + "/sons"},
        {"TEVILA_VIDEO", "headless", "headless"},
        {"TEVILA_DRIVE_XY", "xy", "xy"},
    };
    // Holds the variables until the test ends; as temporaries in the loop they would be gone
    // before the call.
    std::vector<std::unique_ptr<teste::Ambiente>> ambiente;
    for (const auto& k : casos) ambiente.push_back(std::make_unique<teste::Ambiente>(k.nome, k.valor));
    plat::fixaCaminhosDoAmbiente();
    // The walk moves on; what was fixed stays.
    std::filesystem::current_path("/");
    // Everything is absolute by now, so a second call from "/" must change nothing.
    plat::fixaCaminhosDoAmbiente();
    for (const auto& k : casos) EXPECT_EQ(std::getenv(k.nome), k.esperado) << k.nome;
    for (const char* audio : {"null", "file:/x", "sdl"}) {
        teste::Ambiente a("TEVILA_AUDIO", audio);
        plat::fixaCaminhosDoAmbiente();
        EXPECT_STREQ(std::getenv("TEVILA_AUDIO"), audio);
    }
}

}  // namespace
