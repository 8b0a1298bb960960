// Any bytes as a command line (arguments split at NUL bytes): the reader
// ends with options and arguments or an exit status, and every option it
// yields is one of those offered, with a value only when it takes one.
// Run with -close_fd_mask=3: --help and the messages go to stdout and stderr.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/opcoes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> textos{"prog"};
    std::string atual;
    for (std::size_t i = 0; i < size && textos.size() < 64; ++i) {
        if (data[i] == 0) textos.push_back(std::exchange(atual, {}));
        else atual += static_cast<char>(data[i]);
    }
    textos.push_back(atual);
    std::vector<char*> argv;
    for (std::string& t : textos) argv.push_back(t.data());
    argv.push_back(nullptr);
    static const plat::Programa programa = {"prog", "Uso: prog\n"};
    static const plat::Opcao opcoes[] = {{'v', "velocidade", true}, {'f', nullptr, true}, {'n', "nada"}};
    plat::LinhaDeComando linha;
    const auto fim = plat::leLinhaDeComando(static_cast<int>(argv.size() - 1), argv.data(), programa, opcoes, linha);
    if (fim && *fim != 0 && *fim != 1 && *fim != 2) std::abort();
    if (!fim) {
        for (const auto& o : linha.opcoes) {
            if (o.curta != 'v' && o.curta != 'f' && o.curta != 'n') std::abort();
            if (o.curta == 'n' && !o.valor.empty()) std::abort();
        }
        if (linha.opcoes.size() + linha.argumentos.size() > textos.size()) std::abort();
    }
    return 0;
}
