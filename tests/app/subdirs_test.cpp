#include "app/subdirs.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/temporario.h"

namespace {

namespace fs = std::filesystem;
using Lista = std::vector<std::string>;

class Subdirs : public ::testing::Test {
protected:
    void TearDown() override { app::defineGanchoDaVolta(nullptr); }
    std::string real(const std::string& rel) const {
        return fs::canonical(t.caminho() / rel).string();
    }
    teste::DiretorioTemporario t;
    teste::VoltaDiretorio volta;
};

TEST_F(Subdirs, DirectoryWithoutSubdirectoriesGivesItsPathAsTyped) {
    t.escreve("A/um.txt", "x");
    std::string typed = t.str() + "/A";
    auto l = app::listaSubdiretorios(typed);
    ASSERT_TRUE(l);
    EXPECT_EQ(*l, Lista{typed});
}

TEST_F(Subdirs, DepthFirstPreOrderWithFullPaths) {
    t.cria("A/B/D");
    t.cria("A/C");
    t.escreve("A/B/f.txt", "");
    std::string typed = t.str() + "/A";
    auto l = app::listaSubdiretorios(typed);
    ASSERT_TRUE(l);
    Lista bPrimeiro{typed, real("A/B"), real("A/B/D"), real("A/C")};
    Lista cPrimeiro{typed, real("A/C"), real("A/B"), real("A/B/D")};
    EXPECT_TRUE(*l == bPrimeiro || *l == cPrimeiro) << ::testing::PrintToString(*l);
}

TEST_F(Subdirs, OnlyPlainDirectoriesAreListedAndEntered) {
    t.cria("A/ok/dentro");
    t.cria("A/ro/abaixo");
    t.cria("A/.oculto/abaixo");
    fs::create_directory_symlink(t.caminho() / "A", t.caminho() / "A/elo");  // a loop
    ::chmod((t.caminho() / "A/ro").c_str(), 0555);                            // value 17
    auto l = app::listaSubdiretorios(t.str() + "/A");
    ASSERT_TRUE(l);
    EXPECT_EQ(*l, (Lista{t.str() + "/A", real("A/ok"), real("A/ok/dentro")}));
}

TEST_F(Subdirs, StartPathIsKeptExactlyAsTyped) {
    t.cria("Arvore/Galho");
    teste::Ambiente driveC("TEVILA_DRIVE_C", t.str());
    fs::current_path(t.caminho());
    const std::string formas[] = {t.str() + "/Arvore/", "Arvore", "./Arvore/", "c:\\arvore\\",
                                  "C:\\ARVORE"};
    for (const auto& typed : formas) {
        fs::current_path(t.caminho());
        auto l = app::listaSubdiretorios(typed);
        ASSERT_TRUE(l) << typed;
        EXPECT_EQ(*l, (Lista{typed, real("Arvore/Galho")})) << typed;
    }
}

TEST_F(Subdirs, DriveRootWalksTheWholeDriveAndEnds) {
    t.cria("x/y");
    t.cria("z");
    teste::Ambiente driveC("TEVILA_DRIVE_C", t.str());
    auto l = app::listaSubdiretorios("C:\\");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->front(), "C:\\");
    EXPECT_EQ(std::set<std::string>(l->begin() + 1, l->end()),
              (std::set<std::string>{real("x"), real("x/y"), real("z")}));
    EXPECT_EQ(l->size(), 4u);
}

TEST_F(Subdirs, MissingPathGivesNoListAndLeavesTheCurrentDirectory) {
    auto antes = fs::current_path();
    EXPECT_FALSE(app::listaSubdiretorios(t.str() + "/nada"));
    EXPECT_FALSE(app::listaSubdiretorios(""));
    t.escreve("arquivo", "");
    EXPECT_FALSE(app::listaSubdiretorios(t.str() + "/arquivo"));
    EXPECT_EQ(fs::current_path(), antes);
}

// The walk in the order the file system lists each directory, computed
// independently: the start as typed, then every plain directory's full path,
// each followed by its subtree.
void referencia(const fs::path& dir, Lista& l) {
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string nome = e.path().filename().string();
        if (nome[0] == '.' || !e.is_directory() || e.is_symlink()) continue;
        if ((fs::status(e.path()).permissions() & fs::perms::owner_write) == fs::perms::none) continue;
        l.push_back(fs::canonical(e.path()).string());
        referencia(e.path(), l);
    }
}

TEST_F(Subdirs, ListsEveryDirectoryInTheFileSystemsOrder) {
    // Wide and deep at once, files between the directories, and directories
    // that are not entered: every return must find the exact place again.
    for (int i = 0; i < 60; ++i) {
        const std::string d = "A/d" + std::to_string(i);
        t.cria(d);
        t.escreve(d + ".txt", "");
        if (i % 7 == 0) t.cria(d + "/x/y/z");
        if (i % 5 == 0) {
            for (int j = 0; j < 12; ++j) t.cria(d + "/f" + std::to_string(j));
            t.escreve(d + "/f3/arquivo", "");
        }
        if (i % 11 == 0) ::chmod(t.cria(d + "/ro/abaixo").parent_path().c_str(), 0555);
        if (i % 13 == 0) t.cria(d + "/.oculto/abaixo");
    }
    Lista esperada{t.str() + "/A"};
    referencia(t.caminho() / "A", esperada);
    ASSERT_GT(esperada.size(), 200u);
    for (int vez = 0; vez < 2; ++vez) {  // also once the time stamps are old
        auto l = app::listaSubdiretorios(t.str() + "/A");
        ASSERT_TRUE(l);
        EXPECT_EQ(*l, esperada);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

// The tree changes under the walk: a test hook runs after every step down.
std::function<void()> gMudanca;
void mudaArvore() { gMudanca(); }

class ArvoreMudando : public Subdirs {
protected:
    void SetUp() override { app::defineGanchoDaVolta(mudaArvore); }
    // Runs the walk; the list, or the error number when it failed.
    std::pair<Lista, int> anda(const std::string& inicio) {
        try {
            auto l = app::listaSubdiretorios(inicio);
            return {l ? *l : Lista{}, 0};
        } catch (const app::ErroES& e) {
            return {{}, e.codigo};
        }
    }
    // Lets the clock pass the fixture's time stamps, so that the walk can
    // trust what it read of an unchanged directory.
    static void envelhece() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }
    bool em(const std::string& rel) const { return fs::current_path() == real(rel); }
};

// A directory removed or moved out of the start tree while the walk is in or
// below it: an input/output error, whether the walk notices it going down
// or going up, and nothing outside the tree is ever listed.
TEST_F(ArvoreMudando, LeavingTheStartTreeIsAnInputOutputError) {
    struct Caso {
        const char* nome;
        const char* quando;  // the directory the walk has just entered
        const char* de;      // what moves away
        const char* para;    // where to; "" removes it
    } casos[] = {
        {"the current directory removed", "A/B/C", "A/B/C", ""},
        {"moved out, noticed going down", "A/B", "A/B", "fora/B"},
        {"parent moved out, noticed going up", "A/B/C", "A/B", "fora/B"},
        {"start directory moved away", "A/B/C", "A", "fora/A"},
        {"start directory renamed in place", "A/B/C", "A", "A2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        fs::remove_all(t.caminho() / "A");
        fs::remove_all(t.caminho() / "A2");
        fs::remove_all(t.caminho() / "fora");
        t.cria("A/B/C/D");
        t.cria("fora/irmao");
        const std::string quando = real(c.quando), dentro = real("A") + "/";
        const fs::path de = t.caminho() / c.de, para = *c.para ? t.caminho() / c.para : fs::path();
        std::vector<fs::path> posicoes;
        gMudanca = [&] {
            posicoes.push_back(fs::current_path());
            if (posicoes.back() != quando) return;
            if (para.empty()) fs::remove_all(de);
            else fs::rename(de, para);
        };
        auto [l, erro] = anda(t.str() + "/A");
        EXPECT_EQ(erro, ENOENT) << ::testing::PrintToString(l);
        // The walk never goes into a directory outside the tree.
        for (const auto& p : posicoes) EXPECT_EQ(p.string().rfind(dentro, 0), 0u) << p;
    }
}

// Changes that keep the directory in the tree: the walk goes on as a fresh
// search of the parent would, also when it had read the parent before.
TEST_F(ArvoreMudando, ChangesInsideTheTreeAreSeenOnReturn) {
    t.cria("A/B");
    t.cria("A/C");
    t.cria("A/D");
    envelhece();
    const std::string primeiro = [&] {  // the first subdirectory the walk takes
        for (const auto& e : fs::directory_iterator(t.caminho() / "A")) return e.path().filename().string();
        return std::string();
    }();
    const std::string entra = real("A/" + primeiro);
    // Directories added while the walk is in the first one are listed when the
    // parent lists them after it, exactly once.
    gMudanca = [&] {
        if (fs::current_path() != entra) return;
        for (int i = 0; i < 40; ++i) fs::create_directory(t.caminho() / ("A/novo" + std::to_string(i)));
        gMudanca = [] {};
    };
    auto [l, erro] = anda(t.str() + "/A");
    ASSERT_EQ(erro, 0);
    Lista esperada{t.str() + "/A", entra};
    bool depois = false;
    for (const auto& e : fs::directory_iterator(t.caminho() / "A")) {
        if (depois) esperada.push_back(fs::canonical(e.path()).string());
        depois = depois || e.path().filename() == primeiro;
    }
    EXPECT_EQ(l, esperada);
}

TEST_F(ArvoreMudando, ChildRenamedOrSiblingRemovedWhileInside) {
    for (int i = 0; i < 10; ++i) t.cria("A/d" + std::to_string(i) + "/sub");
    envelhece();
    // In the first one entered, it is renamed and a later sibling goes away:
    // the walk finds its place by the new name and lists every other
    // directory once.
    std::string renomeado, removido;
    gMudanca = [&] {
        const fs::path aqui = fs::current_path();
        if (aqui.parent_path() != real("A")) return;
        renomeado = aqui.filename().string() + "-novo";
        fs::rename(aqui, aqui.parent_path() / renomeado);
        for (int i = 9; i >= 0 && removido.empty(); --i) {
            const std::string n = "d" + std::to_string(i);
            if (n != aqui.filename() && fs::exists(real("A") + "/" + n)) {
                removido = n;
                fs::remove_all(real("A") + "/" + n);
            }
        }
        gMudanca = [] {};
    };
    auto [l, erro] = anda(t.str() + "/A");
    ASSERT_EQ(erro, 0);
    std::set<std::string> vistos(l.begin(), l.end());
    EXPECT_EQ(vistos.size(), l.size()) << "listed twice";
    // The renamed one was listed by its old name, its child by the new one.
    EXPECT_TRUE(vistos.count(real("A/" + renomeado + "/sub")));
    for (int i = 0; i < 10; ++i) {
        const std::string n = "d" + std::to_string(i);
        if (n == removido || renomeado == n + "-novo") continue;
        EXPECT_TRUE(vistos.count(real("A/" + n))) << n;
        EXPECT_TRUE(vistos.count(real("A/" + n + "/sub"))) << n;
    }
    EXPECT_EQ(l.size(), 1u + 2 * 9);
}

}  // namespace
