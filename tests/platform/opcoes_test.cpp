/*
 * Checks the command line reader with a made-up program that has two options. The helper le runs
 * the reader on a list of arguments and folds what it found into one line of text, so each case is
 * a plain comparison. The end code tells whether the program should go on or stop, and with which
 * status.
 */
#include "platform/opcoes.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const plat::Programa kProg = {"prog", "Uso: prog [-v N] [-n] ...\n"};
// The third field marks an option that takes a value; -n leaves it at its default and takes none.
constexpr plat::Opcao kOpcoes[] = {{'v', "velocidade", true}, {'n', "nada"}};

struct Lido {
    // Empty when the program should go on, otherwise its exit status.
    std::optional<int> fim;
    std::string resumo;  // "v=3 n= | a b"
};

// The pointers in argv lead into args, so "prog" is inserted before they are taken. No null
// pointer closes the list: the reader has to go by the count.
Lido le(std::vector<std::string> args) {
    args.insert(args.begin(), "prog");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    plat::LinhaDeComando linha;
    Lido r;
    // Keeps help and error texts out of the test log; they are thrown away here.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    r.fim = plat::leLinhaDeComando(static_cast<int>(argv.size()), argv.data(), kProg, kOpcoes, linha);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    std::ostringstream s;
    for (const auto& o : linha.opcoes) s << o.curta << '=' << o.valor << ' ';
    s << '|';
    for (const auto& a : linha.argumentos) s << ' ' << a;
    r.resumo = s.str();
    return r;
}

TEST(Opcoes, ReadsValuesInEveryFormAndKeepsOperands) {
    struct Caso { std::vector<std::string> args; std::string resumo; };
    const Caso casos[] = {
        {{"-v", "3", "texto"}, "v=3 | texto"},
        {{"-v3"}, "v=3 |"},
        {{"--velocidade=4", "-n"}, "v=4 n= |"},
        {{"--velocidade", "5"}, "v=5 |"},
        {{"-"}, "| -"},                          // standard input is an operand
        {{"a", "--", "-n", "--help"}, "| a -n --help"},  // after "--" nothing is an option
        {{"-v", "-n"}, "v=-n |"},                // a value may begin with "-"
    };
    for (const auto& k : casos) {
        const Lido r = le(k.args);
        EXPECT_FALSE(r.fim) << k.resumo;
        EXPECT_EQ(r.resumo, k.resumo);
    }
}

// Help and version end with 0, even after an operand. Unknown options, a missing value and a value
// given to -n end with 2.
TEST(Opcoes, HelpVersionAndBadOptionsEndTheProgram) {
    struct Caso { std::vector<std::string> args; int fim; };
    const Caso casos[] = {
        {{"--help"}, 0}, {{"-h"}, 0}, {{"texto", "--version"}, 0},
        {{"-x"}, 2}, {{"--xis"}, 2}, {{"-v"}, 2}, {{"--velocidade"}, 2},
        {{"--nada=1"}, 2}, {{"-nv"}, 2},
    };
    for (const auto& k : casos) {
        const Lido r = le(k.args);
        ASSERT_TRUE(r.fim) << k.args[0];
        EXPECT_EQ(*r.fim, k.fim) << k.args[0];
    }
}

TEST(Opcoes, UsageGoesToStandardOutputAndErrorsToStandardError) {
    std::vector<std::string> args = {"prog", "--help"};
    std::vector<char*> argv = {args[0].data(), args[1].data()};
    plat::LinhaDeComando linha;
    testing::internal::CaptureStdout();
    plat::leLinhaDeComando(2, argv.data(), kProg, kOpcoes, linha);
    // The help is the usage text and nothing more.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kProg.uso);
    testing::internal::CaptureStderr();
    // The status is returned, not acted on, so the caller can pass it on.
    EXPECT_EQ(plat::erroDeUso(kProg, "ruim"), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "prog: ruim\nUso: prog [-v N] [-n] ...\nUse \"prog --help\" para ver as opções.\n");
}

}  // namespace
