/*
 * Checks directory searches, changes of directory, error texts and directory versions against real
 * entries made in a temporary directory. Names lie on disk as UTF-8 and come back as CP1252, with
 * attributes in the Windows bit values. The current directory is state shared by the whole
 * process: abreBusca with an empty path, entradaDoAtual and versaoDiretorioAtual all work on it,
 * so those tests enter their directory first.
 */
#include "platform/files.h"
#include "platform/cp1252.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/temporario.h"

namespace {

// Gathers a whole search as name to attributes. A search that could not be opened gives an empty
// map, and names that convert to the same text, such as two that become "?", share one entry.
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
    // 16 is the directory bit; 17 adds the read-only bit 1, here from mode 0555; 32 is the archive
    // bit a plain file gets.
    EXPECT_EQ(r["dir"], 16u);
    EXPECT_EQ(r["ro"], 17u);
    EXPECT_EQ(r["arquivo.txt"], 32u);
    // Only the reparse bit is tested, so the link may carry other attributes as well.
    EXPECT_EQ(r["elo"] & plat::ATR_REPARSE, plat::ATR_REPARSE);
    // Entries with a leading dot are left out, yet "." itself is listed.
    EXPECT_EQ(r.count(".oculto"), 0u);
    EXPECT_EQ(r.count("."), 1u);
    EXPECT_EQ(r.count("Fun\xE7\xE3o"), 1u);
    EXPECT_EQ(r.count("?"), 1u);
    // A missing directory gives a null search, not an empty one.
    EXPECT_EQ(plat::abreBusca(t.str() + "/nada"), nullptr);
}

TEST(Files, CurrentDirectoryAndNamesWithoutCp1252Form) {
    teste::DiretorioTemporario t;
    teste::VoltaDiretorio volta;
    t.cria("\xE4\xB8\xAD");
    ASSERT_EQ(plat::mudaDiretorio(t.str()), 0);
    // The temporary path may itself pass through a link, so it is compared in canonical form.
    EXPECT_EQ(plat::diretorioAtual(), std::filesystem::canonical(t.caminho()).string());
    auto b = plat::abreBusca("");
    plat::EntradaDiretorio e;
    // Stops at the wanted entry or at the end of the search; the assertion below tells the two
    // apart.
    while (b->proxima(e) && e.nome != "?") {}
    ASSERT_EQ(e.nome, "?");
    // The shown name "?" cannot lead back to the directory; nomeDisco keeps the name as the disk
    // has it.
    EXPECT_EQ(plat::mudaDiretorioDisco(e.nomeDisco), 0);   // the bytes still enter it
    EXPECT_EQ(plat::mudaDiretorio("/"), 0);
    EXPECT_EQ(plat::diretorioAtual(), "/");
    // A failed change returns the errno value, and 0 means success.
    EXPECT_EQ(plat::mudaDiretorio(t.str() + "/nada"), ENOENT);
}

TEST(Files, ErrorTextsArePortuguese) {
    using namespace plat::literais;
    // The expected texts go through _cp, so the comparison is made on CP1252 bytes.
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
    // An empty path does not exist here, although abreBusca takes it as the current directory.
    EXPECT_FALSE(plat::diretorioExiste(""));
}

TEST(Files, DirectoryNamesOfASearchAndEntriesByName) {
    teste::DiretorioTemporario t;
    teste::VoltaDiretorio volta;
    t.cria("d/dir");
    t.cria("d/.oculto");
    t.escreve("d/arquivo", "");
    ASSERT_EQ(plat::mudaDiretorio(t.str() + "/d"), 0);
    std::set<std::string> nomes;
    auto b = plat::abreBusca("");
    // Unlike proxima, proximoNome yields only directories, includes hidden ones and leaves "."
    // out.
    for (std::string n; b->proximoNome(n);) nomes.insert(n);
    EXPECT_EQ(nomes, (std::set<std::string>{"dir", ".oculto"}));
    plat::EntradaDiretorio e;
    ASSERT_TRUE(plat::entradaDoAtual("dir", e));
    EXPECT_EQ(e.atributos, 16u);
    struct stat st;
    ASSERT_EQ(::stat("dir", &st), 0);
    // The identity must match what stat reports for the same name.
    EXPECT_EQ(e.identidade.inode, static_cast<uint64_t>(st.st_ino));
    ASSERT_TRUE(plat::entradaDoAtual("arquivo", e));
    EXPECT_EQ(e.atributos, 32u);
    EXPECT_FALSE(plat::entradaDoAtual(".oculto", e));  // hidden, as the search has it
    EXPECT_FALSE(plat::entradaDoAtual("nada", e));
}

// A directory's version changes with its entries, and only with them.
TEST(Files, DirectoryVersionTellsWhetherItsEntriesChanged) {
    teste::DiretorioTemporario t;
    teste::VoltaDiretorio volta;
    namespace fs = std::filesystem;
    // Each case applies one change to the directory d and says whether its version must differ
    // afterwards. The lambdas capture nothing, so they convert to plain function pointers.
    struct Caso {
        const char* nome;
        void (*muda)(const fs::path& d);
        bool mudou;
    } casos[] = {
        {"nothing", [](const fs::path&) {}, false},
        {"a file's contents", [](const fs::path& d) { std::ofstream(d / "f") << "mais"; }, false},
        {"an entry in a subdirectory", [](const fs::path& d) { fs::create_directory(d / "s/novo"); }, false},
        {"a file created", [](const fs::path& d) { std::ofstream(d / "novo") << ""; }, true},
        {"a directory created", [](const fs::path& d) { fs::create_directory(d / "novo"); }, true},
        {"an entry removed", [](const fs::path& d) { fs::remove(d / "f"); }, true},
        {"an entry renamed", [](const fs::path& d) { fs::rename(d / "s", d / "t"); }, true},
        {"a change with its time stamp put back",
         [](const fs::path& d) {
             // Putting both time stamps back leaves the modification time as it was, so a version
             // resting on that alone would miss the new entry.
             struct stat st;
             ::stat(d.c_str(), &st);
             fs::create_directory(d / "novo");
             const timespec tempos[2] = {st.st_atim, st.st_mtim};
             ::utimensat(AT_FDCWD, d.c_str(), tempos, 0);
         },
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const fs::path d = t.caminho() / "d";
        // Every case starts again from a fresh d holding the directory s and the file f.
        fs::remove_all(d);
        t.cria("d/s");
        t.escreve("d/f", "x");
        // Time stamps older than the clock, as they are once a walk reads them.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // From the second round on, the process stands in the directory just removed, so it must
        // enter the new one even though the path is the same.
        ASSERT_EQ(plat::mudaDiretorio(d.string()), 0);
        // This version comes from a search and is compared with one taken directly, so the two
        // ways must agree while nothing changes.
        const plat::VersaoDiretorio antes = plat::abreBusca("")->versao();
        ASSERT_TRUE(antes.firme);
        EXPECT_TRUE(antes.mesmaQue(plat::versaoDiretorioAtual()));
        c.muda(d);
        EXPECT_EQ(!antes.mesmaQue(plat::versaoDiretorioAtual()), c.mudou);
    }
}

}  // namespace
