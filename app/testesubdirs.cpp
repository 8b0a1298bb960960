// testesubdirs: a talking test of the directory walk. Asks for a directory,
// walks its tree and speaks how many directories it found and each of them.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/subdirs.h"
#include "console/TvCrt.h"
#include "console/tvwin.h"
#include "console/tvwin_linha.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/opcoes.h"

using namespace plat::literais;

namespace {

const plat::Programa kTestesubdirs = {"testesubdirs",
    "Uso: testesubdirs [DIRETÓRIO]\n"
    "Pede um diretório (cada tecla é falada), percorre a sua árvore e fala quantos\n"
    "diretórios achou e cada um deles. Com DIRETÓRIO, percorre-o sem perguntar\n"
    "(o pedido ainda é falado). Esc ou um diretório que não existe termina.\n"
    "\n"
    "  --help        mostra esta ajuda\n"
    "  --version     mostra a versão\n"};

// dado: the directory from the command line (CP1252), or nullptr to ask.
void testa(const std::string* dado) {
    console::iniciaConsole(0, "");
    console::fala("Teste da unit subdirs"_cp);
    console::fala("Informe um diretório:"_cp);
    std::string diretorio;
    if (dado) diretorio = *dado;
    else console::leLinha(diretorio);
    if (!plat::diretorioExiste(diretorio)) return;
    const auto lista = app::listaSubdiretorios(diretorio);
    if (!lista) return;
    console::fala(std::string("Função retornou com "_cp) + std::to_string(lista->size()) +
                  std::string(" diretórios"_cp));
    if (lista->size() == 1) {
        console::fala("Nenhum subdiretório foi encontrado."_cp);
        return;
    }
    console::fala("Listagem da estrutura do diretório"_cp);
    for (const std::string& entrada : *lista) console::fala(entrada);
    console::terminaConsole();
}

// An error nobody handled: said, shown in the window and written to
// standard error, and the program ends with a failure status.
int relata(const std::string& textoCp1252) {
    std::fprintf(stderr, "testesubdirs: %s\n", plat::cp1252ParaUtf8(textoCp1252).c_str());
    console::escreveTexto(textoCp1252 + "\r\n");
    console::fala(textoCp1252);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    plat::LinhaDeComando linha;
    if (auto fim = plat::leLinhaDeComando(argc, argv, kTestesubdirs, {}, linha)) return *fim;
    if (linha.argumentos.size() > 1) return plat::erroDeUso(kTestesubdirs, "um só diretório, por favor");
    std::string dado;
    if (!linha.argumentos.empty()) dado = plat::textoExterno(linha.argumentos[0]);
    try {
        testa(linha.argumentos.empty() ? nullptr : &dado);
    } catch (const app::ErroES& e) {
        std::string texto = std::string("Erro de entrada/saída "_cp) + std::to_string(e.codigo) + ": " +
                            plat::textoDoErro(e.codigo);
        if (!e.caminho.empty()) texto += ": " + e.caminho;
        return relata(texto);
    }
    return 0;
}
