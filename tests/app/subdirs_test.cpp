#include "app/subdirs.h"

#include <sys/stat.h>

#include <filesystem>
#include <set>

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

// The tree changes under the walk: a test hook runs after every step down.
fs::path gAlvo;
fs::path gFora;

TEST_F(Subdirs, RemovedCurrentDirectoryRaisesAnInputOutputError) {
    t.cria("A/B");
    gAlvo = t.caminho() / "A/B";
    app::defineGanchoDaVolta([] { fs::remove(gAlvo); });
    try {
        app::listaSubdiretorios(t.str() + "/A");
        FAIL() << "expected an input/output error";
    } catch (const app::ErroES& e) {
        EXPECT_EQ(e.codigo, ENOENT);
    }
}

TEST_F(Subdirs, DirectoryMovedOutOfTheTreeEndsTheWalkInsideIt) {
    t.cria("A/B/C");
    t.cria("fora/irmao");
    gAlvo = t.caminho() / "A/B";
    gFora = t.caminho() / "fora/B";
    app::defineGanchoDaVolta([] {
        if (fs::exists(gAlvo)) fs::rename(gAlvo, gFora);
    });
    auto l = app::listaSubdiretorios(t.str() + "/A");
    ASSERT_TRUE(l);
    for (const auto& p : *l) EXPECT_EQ(p.find("irmao"), std::string::npos) << p;
    EXPECT_LE(l->size(), 3u);
}

}  // namespace
