// Prints the MBROLA phoneme lines the speech engine makes of a text, or an
// earlier stage of it: the normalised text, the tokens, the phoneme list.
//   falafonemas [-n | -t | -f] [-p PITCH] [-r RATE] [--] [TEXT...]
// Each argument is one text; without any, each line of standard input is.
// The output can be piped into mbrola with the br4 voice.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"
#include "platform/opcoes.h"
#include "tts/uttsPortug.h"
#include "tts/uttsPreproc.h"
#include "tts/uttsProsodia.h"

using namespace plat::literais;

namespace app {
namespace {

enum class Etapa { normalizacao, tokens, fonemas, linhas };

struct Opcoes {
    Etapa etapa = Etapa::linhas;
    double fatorTom = 1.0;
    double fatorVelocidade = 1.0;
    std::vector<std::string> textos;
    bool daEntrada = true;
};

const plat::Programa kFalafonemas = {"falafonemas",
    "Uso: falafonemas [-n | -t | -f] [-p TOM] [-r VELOCIDADE] [--] [TEXTO...]\n"
    "Escreve as linhas de fonemas MBROLA que o motor de fala faz de cada TEXTO.\n"
    "  -n            para depois da normalização do texto\n"
    "  -t            para depois dos tokens (token e código de tom)\n"
    "  -f            para depois da lista de fonemas\n"
    "  -p TOM        fator de altura (1.0)\n"
    "  -r VELOCIDADE fator de duração (1.0)\n"
    "  --help        mostra esta ajuda\n"
    "  --version     mostra a versão\n"
    "Sem TEXTO, cada linha da entrada padrão é um texto.\n"};

constexpr plat::Opcao kOpcoes[] = {{'n', nullptr}, {'t', nullptr}, {'f', nullptr},
                                   {'p', nullptr, true}, {'r', nullptr, true}};

void escreve(std::string_view cp1252) { std::cout << plat::cp1252ParaUtf8(cp1252) << '\n'; }
void erro(std::string_view cp1252) { std::cerr << plat::cp1252ParaUtf8(cp1252) << '\n'; }

bool leFator(const char* texto, double& fator) {
    char* fim = nullptr;
    const double v = std::strtod(texto, &fim);
    if (fim == texto || *fim != '\0' || !(v > 0) || v > 100) return false;
    fator = v;
    return true;
}

// A status to end with on a bad command line, --help or --version.
std::optional<int> leOpcoes(int argc, char** argv, Opcoes& o) {
    plat::LinhaDeComando linha;
    if (auto fim = plat::leLinhaDeComando(argc, argv, kFalafonemas, kOpcoes, linha)) return fim;
    for (const auto& d : linha.opcoes) {
        if (d.curta == 'p' || d.curta == 'r') {
            if (!leFator(d.valor.c_str(), d.curta == 'p' ? o.fatorTom : o.fatorVelocidade))
                return plat::erroDeUso(kFalafonemas, "fator inválido: " + d.valor);
        } else {
            o.etapa = d.curta == 'n' ? Etapa::normalizacao : d.curta == 't' ? Etapa::tokens : Etapa::fonemas;
        }
    }
    for (const std::string& a : linha.argumentos) o.textos.push_back(plat::textoExterno(a));
    o.daEntrada = o.textos.empty();
    return std::nullopt;
}

// The engine's data files from its default folder.
bool carregaDados() {
    const std::string dir = "\\kelmor\\zareltts\\";
    if (!tts::carregaDicionarios(dir + "portug.nrl", dir + "portug.exc")) {
        erro("Erro na base de dados de português"_cp);
        return false;
    }
    if (!tts::carregaAbreviaturas(dir + "portug.abr")) {
        erro("Erro no arquivo de abreviaturas");
        return false;
    }
    if (!tts::carregaProsodia(dir + "portug.pro") || !tts::carregaDifones(dir + "portug.dfn")) {
        erro("Erro no arquivo de prosódia"_cp);
        return false;
    }
    return true;
}

bool soBrancos(std::string_view texto) {
    for (char c : texto)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

void processa(std::string_view texto, const Opcoes& o) {
    if (soBrancos(texto)) return;  // the engine sends nothing for it either
    const std::string normalizado = tts::preprocessa(texto);
    if (o.etapa == Etapa::normalizacao) return escreve(normalizado);
    const tts::ListaTexto tokens = tts::separaPalavras(normalizado);
    const tts::ListaTexto codificados = tts::atribuiCodigos(tokens, true);
    if (o.etapa == Etapa::tokens) {
        for (std::size_t i = 0; i < tokens.size() && i < codificados.size(); ++i)
            escreve(tokens[i] + "\t" + codificados[i]);
        return;
    }
    const tts::ListaTexto fonemas = tts::transcreve(codificados);
    if (o.etapa == Etapa::fonemas) {
        for (const std::string& f : fonemas) escreve(f);
        return;
    }
    const tts::ListaTexto linhas = tts::geraProsodia(fonemas, o.fatorTom, o.fatorVelocidade);
    // As the engine writes them: empty lines only at the very end.
    for (std::size_t i = 0; i < linhas.size(); ++i)
        if (!linhas[i].empty() || i + 1 == linhas.size()) escreve(linhas[i]);
}

int principal(int argc, char** argv) {
    Opcoes o;
    if (auto fim = leOpcoes(argc, argv, o)) return *fim;
    if (!carregaDados()) return 1;
    if (o.daEntrada) {
        std::string linha;
        while (std::getline(std::cin, linha)) {
            if (!linha.empty() && linha.back() == '\r') linha.pop_back();
            processa(plat::textoExterno(linha), o);
        }
    } else {
        for (const std::string& t : o.textos) processa(t, o);
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}

}  // namespace
}  // namespace app

int main(int argc, char** argv) { return app::principal(argc, argv); }
