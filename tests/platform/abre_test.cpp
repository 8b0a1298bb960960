// Starting programs: arguments arrive exactly as given, nothing goes through
// a shell, the caller does not wait, and no finished child is left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/abre.h"
#include "tests/support/temporario.h"

namespace {

// The tests learn what the started program was given from a file it writes in the fixture's own
// temporary directory, since iniciaPrograma itself tells only whether the start worked.
class Abre : public ::testing::Test {
protected:
    // The script writes to argstmp and then moves it to args, so recebido never reads a
    // half-written file. The count in "$#" goes first, so lost or split arguments show even when
    // some are empty.
    void SetUp() override {
        // Writes its argument count and arguments, NUL-separated, once it has
        // slept, so the caller is seen not to wait.
        gravador_ = dir_.escreve("bin/gravador", "#!/bin/sh\nsleep \"${ESPERA:-0}\"\nprintf '%s\\0' \"$#\" \"$@\" > \"" +
                                                      saida("tmp") + "\"\nmv \"" + saida("tmp") + "\" \"" +
                                                      saida("") + "\"\n");
        ::chmod(gravador_.c_str(), 0755);
    }
    // Both names lie in one directory, so the script's mv is a plain rename.
    std::string saida(const std::string& sufixo) const { return (dir_.caminho() / ("args" + sufixo)).string(); }
    // Polls up to 500 times 10 ms, about 5 s. On a timeout the stream does not open and the result
    // is empty, which fails the caller's comparison. The file is removed so that a later run
    // cannot be mistaken for this one.
    std::vector<std::string> recebido() {
        for (int i = 0; i < 500 && !std::filesystem::exists(saida("")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream f(saida(""), std::ios::binary);
        std::vector<std::string> v;
        // Every field ends in NUL, so an empty argument comes back as an empty string and nothing
        // extra follows the last one.
        for (std::string s; std::getline(f, s, '\0');) v.push_back(s);
        std::filesystem::remove(saida(""));
        return v;
    }
    teste::DiretorioTemporario dir_;
    std::filesystem::path gravador_;
};

TEST_F(Abre, ArgumentsArriveExactly) {
    // A shell would split, expand, run or unquote most of these, and the empty one would vanish.
    const std::vector<std::string> argumentos = {"a b", "\"aspas\" 'simples'", "x; rm -rf /", "$(id)`id`", "", "-n",
                                                 "\xC3\xA7\xC3\xA3o"};
    ASSERT_TRUE(plat::iniciaPrograma(gravador_.string(), argumentos));
    // Seven arguments are expected as "7" followed by the seven strings.
    std::vector<std::string> esperado = {std::to_string(argumentos.size())};
    esperado.insert(esperado.end(), argumentos.begin(), argumentos.end());
    EXPECT_EQ(recebido(), esperado);
}

TEST_F(Abre, ABareNameIsFoundInPathAndTheCallerDoesNotWait) {
    // The system directories stay in PATH because the script itself needs sleep and mv.
    teste::Ambiente path("PATH", (dir_.caminho() / "bin").string() + ":/usr/bin:/bin");
    teste::Ambiente espera("ESPERA", "1");
    const auto inicio = std::chrono::steady_clock::now();
    ASSERT_TRUE(plat::iniciaPrograma("gravador", {"x"}));
    // The script sleeps one second, so returning within half of that shows the start did not wait
    // for it.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(500));
    // The script is still asleep here: a direct child would make waitpid return 0, while -1 means
    // there is no child at all.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "the program is no child of ours to reap";
    EXPECT_EQ(recebido(), (std::vector<std::string>{"1", "x"}));
}

TEST_F(Abre, WhatCannotRunIsRefused) {
    // Unlike gravador_, this script gets no chmod.
    const auto texto = dir_.escreve("texto.sh", "#!/bin/sh\n");
    teste::Ambiente path("PATH", (dir_.caminho() / "bin").string());
    EXPECT_FALSE(plat::iniciaPrograma(texto.string(), {})) << "not executable";
    EXPECT_FALSE(plat::iniciaPrograma(dir_.str(), {})) << "a directory";
    EXPECT_FALSE(plat::iniciaPrograma("nao-existe", {}));
    EXPECT_FALSE(plat::iniciaPrograma("", {}));
    EXPECT_FALSE(plat::abreComSistema("x")) << "no xdg-open in this PATH";
    EXPECT_TRUE(plat::ehExecutavel(gravador_.string()));
    EXPECT_FALSE(plat::ehExecutavel(texto.string()));
}

}  // namespace
