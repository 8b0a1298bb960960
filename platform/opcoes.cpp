/*
 * Sorts a program's arguments into options and plain arguments, following a table the caller
 * supplies. leLinhaDeComando makes one pass from left to right, finds each option by its short or
 * long form, and stops at the first help request, version request or error. Errors go through
 * erroDeUso, whose status becomes the result. No state is kept between calls.
 */
#include "platform/opcoes.h"

#include <cstdio>

#ifndef TEVILA_VERSION
#define TEVILA_VERSION "0"
#endif

namespace plat {

namespace {

const Opcao* procuraCurta(std::span<const Opcao> opcoes, char c) {
    for (const Opcao& o : opcoes)
        if (o.curta != 0 && o.curta == c) return &o;
    return nullptr;
}

const Opcao* procuraLonga(std::span<const Opcao> opcoes, std::string_view nome) {
    for (const Opcao& o : opcoes)
        if (o.longa && nome == o.longa) return &o;
    return nullptr;
}

}  // namespace

const char* versao() { return TEVILA_VERSION; }

int erroDeUso(const Programa& programa, std::string_view mensagem) {
    const std::string_view uso = programa.uso;
    const std::string_view primeira = uso.substr(0, uso.find('\n'));
    // The views carry no terminating zero of their own, so each is printed by explicit length.
    std::fprintf(stderr, "%s: %.*s\n%.*s\nUse \"%s --help\" para ver as opções.\n", programa.nome,
                 static_cast<int>(mensagem.size()), mensagem.data(), static_cast<int>(primeira.size()),
                 primeira.data(), programa.nome);
    return 2;
}

std::optional<int> leLinhaDeComando(int argc, char** argv, const Programa& programa,
                                    std::span<const Opcao> opcoes, LinhaDeComando& linha) {
    linha = {};
    bool soArgumentos = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Empty arguments also land here, so a[1] exists for whatever passes on as an option.
        if (soArgumentos || a == "-" || a.size() < 2 || a[0] != '-') {
            linha.argumentos.emplace_back(a);
            continue;
        }
        if (a == "--") {
            soArgumentos = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            std::fputs(programa.uso, stdout);
            // Output is buffered, so a failed write may only show at the flush; the status is then
            // 1.
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        if (a == "--version") {
            std::printf("%s (Tevila) %s\n", programa.nome, versao());
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        const Opcao* o = nullptr;
        std::optional<std::string> valor;
        if (a.starts_with("--")) {
            std::string_view nome = a.substr(2);
            if (auto igual = nome.find('='); igual != std::string_view::npos) {
                // "--velocidade=" leaves valor set but empty, which counts as a value given below.
                valor = std::string(nome.substr(igual + 1));
                nome = nome.substr(0, igual);
            }
            o = procuraLonga(opcoes, nome);
            if (o && !o->temValor && valor)
                return erroDeUso(programa, "a opção --" + std::string(nome) + " não aceita valor");
        } else {
            o = procuraCurta(opcoes, a[1]);
            if (o && a.size() > 2) {
                // If v takes a value, "-v5" yields "5", while "-v=5" yields "=5".
                if (!o->temValor) o = nullptr;  // "-xy": not a grouping we offer
                else valor = std::string(a.substr(2));
            }
        }
        if (!o) return erroDeUso(programa, "opção desconhecida: " + std::string(a));
        if (o->temValor && !valor) {
            if (i + 1 >= argc) return erroDeUso(programa, "falta o valor da opção " + std::string(a));
            // The next argument is taken whatever it looks like, even "--"; advancing i keeps the
            // loop from reading it again.
            valor = argv[++i];
        }
        linha.opcoes.push_back({o->curta, valor.value_or("")});
    }
    return std::nullopt;
}

}  // namespace plat
