// The command-line habits every program shares: --help prints the usage
// (Portuguese) and ends with status 0, --version prints the version, an
// unknown option or a missing value ends with a clear message and status 2.
// Usage texts are UTF-8: they go straight to the terminal.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct Programa {
    const char* nome;  // as typed: "falar"
    const char* uso;   // the --help text, one or more lines
};

struct Opcao {
    char curta;            // 'v' for -v (0: none)
    const char* longa;     // "velocidade" for --velocidade (nullptr: none)
    bool temValor = false; // takes the next argument (or "-vN", "--velocidade=N")
};

struct LinhaDeComando {
    struct Dada {
        char curta;
        std::string valor;
    };
    std::vector<Dada> opcoes;            // in the order given
    std::vector<std::string> argumentos; // the rest; "-" and everything after "--" included
};

// Reads argv. nullopt: go on with linha; a number: the program ends with that
// status (0 after --help or --version, 2 after a bad option, with the message
// on standard error).
std::optional<int> leLinhaDeComando(int argc, char** argv, const Programa& programa,
                                    std::span<const Opcao> opcoes, LinhaDeComando& linha);

// A bad value or operand the program found itself: the message and a hint on
// standard error; returns 2.
int erroDeUso(const Programa& programa, std::string_view mensagem);

// The version string the programs print.
const char* versao();

}  // namespace plat
