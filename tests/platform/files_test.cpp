#include "platform/files.h"
#include "platform/cp1252.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/temporario.h"

namespace {

std::map<std::string, uint32_t> lista(const std::string& dir) {
    std::map<std::string, uint32_t> r;
    auto b = plat::abreBusca(dir);
    plat::EntradaDiretorio e;
    while (b && b->proxima(e)) r[e.nome] = e.atributos;
    return r;
}

TEST(Files, SearchYieldsWindowsAttributes) {
    teste::DiretorioTemporario t;
    t.cria("dir");
    t.cria("ro");
    t.cria(".oculto");
    t.escreve("arquivo.txt", "x");
    std::filesystem::create_directory_symlink(t.caminho() / "dir", t.caminho() / "elo");
    ::chmod((t.caminho() / "ro").c_str(), 0555);
    t.escreve("Fun\xC3\xA7\xC3\xA3o", "");   // UTF-8 on disk
    t.escreve("\xE4\xB8\xAD", "");           // no CP1252 form

    auto r = lista(t.str());
    EXPECT_EQ(r["dir"], 16u);
    EXPECT_EQ(r["ro"], 17u);
    EXPECT_EQ(r["arquivo.txt"], 32u);
    EXPECT_EQ(r["elo"] & plat::ATR_REPARSE, plat::ATR_REPARSE);
    EXPECT_EQ(r.count(".oculto"), 0u);
    EXPECT_EQ(r.count("."), 1u);
    EXPECT_EQ(r.count("Fun\xE7\xE3o"), 1u);
    EXPECT_EQ(r.count("?"), 1u);
    EXPECT_EQ(plat::abreBusca(t.str() + "/nada"), nullptr);
}

TEST(Files, CurrentDirectoryAndNamesWithoutCp1252Form) {
    teste::DiretorioTemporario t;
    teste::VoltaDiretorio volta;
    t.cria("\xE4\xB8\xAD");
    ASSERT_EQ(plat::mudaDiretorio(t.str()), 0);
    EXPECT_EQ(plat::diretorioAtual(), std::filesystem::canonical(t.caminho()).string());
    auto b = plat::abreBusca("");
    plat::EntradaDiretorio e;
    while (b->proxima(e) && e.nome != "?") {}
    ASSERT_EQ(e.nome, "?");
    EXPECT_EQ(plat::mudaDiretorioDisco(e.nomeDisco), 0);   // the bytes still enter it
    EXPECT_EQ(plat::mudaDiretorio("/"), 0);
    EXPECT_EQ(plat::diretorioAtual(), "/");
    EXPECT_EQ(plat::mudaDiretorio(t.str() + "/nada"), ENOENT);
}

TEST(Files, ErrorTextsArePortuguese) {
    using namespace plat::literais;
    const std::pair<int, std::string_view> casos[] = {
        {EACCES, "Permissão negada"_cp},
        {ENOENT, "Arquivo ou diretório não encontrado"_cp},
        {ENOTDIR, "Não é um diretório"_cp},
        {ELOOP, "Níveis demais de links simbólicos"_cp},
        {EIO, "Erro de entrada/saída"_cp},
    };
    for (const auto& [codigo, texto] : casos) EXPECT_EQ(plat::textoDoErro(codigo), texto) << codigo;
    // An uncommon number still has a text.
    EXPECT_FALSE(plat::textoDoErro(EDOM).empty());
}

TEST(Files, ExistenceTests) {
    teste::DiretorioTemporario t;
    t.escreve("a/b.txt", "");
    EXPECT_TRUE(plat::diretorioExiste(t.str() + "/a"));
    EXPECT_FALSE(plat::diretorioExiste(t.str() + "/a/b.txt"));
    EXPECT_TRUE(plat::arquivoExiste(t.str() + "/a/b.txt"));
    EXPECT_FALSE(plat::arquivoExiste(t.str() + "/a"));
    EXPECT_FALSE(plat::diretorioExiste(""));
}

}  // namespace
