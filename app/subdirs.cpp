#include "app/subdirs.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

#include "platform/cp1252.h"
#include "platform/files.h"

namespace app {

ErroES::ErroES(int c, std::string onde)
    : std::runtime_error("input/output error " + std::to_string(c)), codigo(c), caminho(std::move(onde)) {}

namespace {

GanchoDaVolta gancho = nullptr;

bool qualifica(const plat::EntradaDiretorio& e) {
    return e.atributos == plat::ATR_DIRETORIO && e.nomeDisco != "." && e.nomeDisco != "..";
}

// `onde` names the directory for the message, made only on a failure.
template <typename Onde>
void muda(int resultado, Onde onde) {
    if (resultado != 0) throw ErroES(resultado, onde());
}

std::string paiDe(const std::string& caminho) {
    const std::size_t barra = caminho.rfind('/');
    return barra == std::string::npos || barra == 0 ? "/" : caminho.substr(0, barra);
}

using Chave = std::pair<uint64_t, uint64_t>;
Chave chaveDe(const plat::Identidade& i) { return {i.dispositivo, i.inode}; }

// Strictly below raiz, which is the root "/" or has no trailing "/".
bool abaixoDe(const std::string& caminho, const std::string& raiz) {
    const std::size_t n = raiz == "/" ? 0 : raiz.size();
    return caminho.size() > n + 1 && caminho.compare(0, n, raiz) == 0 && caminho[n] == '/';
}

// The path for an error message, when it lies in the start tree (a path
// outside it is never said); empty otherwise.
std::string naArvore(const std::string& caminhoDisco, const std::string& raiz) {
    return caminhoDisco == raiz || abaixoDe(caminhoDisco, raiz) ? plat::utf8ParaCp1252(caminhoDisco) : "";
}

// A directory that left the start tree while the walk was inside it is, for
// the walk, a directory removed meanwhile: nothing outside the tree is ever
// listed, and the walk fails instead of reporting a partial list.
void confereDentro(const std::string& caminho, const std::string& raiz) {
    if (!abaixoDe(caminho, raiz)) throw ErroES(ENOENT);  // no path: it is outside the tree
}

// One directory of the current path: what its search yielded, the version it
// had when it was read, and how far the walk has gone through it. Returning
// to it needs no new search while it is unchanged.
struct Nivel {
    plat::VersaoDiretorio versao;
    std::vector<std::string> nomes;
    std::size_t proximo = 0;
};

// The entries of the current directory that may be subdirectories, in the
// search's order (files only move a search on, so they are not kept); an
// unreadable directory has none.
Nivel le() {
    Nivel n;
    if (auto busca = plat::abreBusca("")) {
        n.versao = busca->versao();
        std::string nome;
        while (busca->proximoNome(nome)) n.nomes.push_back(nome);
    }
    return n;
}

using Visitados = std::set<Chave>;

// Goes into the next subdirectory of the current directory and lists it;
// false when the current directory is exhausted.
bool desce(std::vector<Nivel>& pilha, Visitados& visitados, const std::string& raiz,
           std::vector<std::string>& lista) {
    Nivel& n = pilha.back();
    plat::EntradaDiretorio e;
    while (n.proximo < n.nomes.size()) {
        // Attributes are read when the entry is reached, as a search reads them.
        if (!plat::entradaDoAtual(n.nomes[n.proximo++], e) || !qualifica(e)) continue;
        // A tree changed under the walk (or a bind mount) must never make it
        // list a directory twice or loop.
        if (!visitados.insert(chaveDe(e.identidade)).second) continue;
        muda(plat::mudaDiretorioDisco(e.nomeDisco), [&] {
            const std::string aqui = plat::diretorioAtualDisco();
            return naArvore((aqui == "/" ? aqui : aqui + "/") + e.nomeDisco, raiz);
        });
        const std::string caminho = plat::diretorioAtualDisco();
        confereDentro(caminho, raiz);
        lista.push_back(plat::utf8ParaCp1252(caminho));
        if (gancho) gancho();
        pilha.push_back(le());
        return true;
    }
    return false;
}

// Back in a parent: the place after the child filho. The last search of this
// directory still holds when the directory is unchanged and the child is
// where the walk left it; otherwise the directory is searched again for the
// child's exact name.
void reencontra(std::vector<Nivel>& pilha, const std::string& filho) {
    if (!pilha.empty()) {
        const Nivel& n = pilha.back();
        if (n.proximo > 0 && n.nomes[n.proximo - 1] == filho &&
            n.versao.mesmaQue(plat::versaoDiretorioAtual()))
            return;
        pilha.pop_back();
    }
    pilha.push_back(le());
    Nivel& n = pilha.back();
    const auto achado = std::find(n.nomes.begin(), n.nomes.end(), filho);
    // The child is gone: go through the parent again; what was already
    // visited is skipped.
    n.proximo = achado == n.nomes.end() ? 0 : static_cast<std::size_t>(achado - n.nomes.begin()) + 1;
}

}  // namespace

void defineGanchoDaVolta(GanchoDaVolta g) { gancho = g; }

std::unique_ptr<std::vector<std::string>> listaSubdiretorios(std::string_view inicio) {
    if (!plat::diretorioExiste(inicio)) return nullptr;
    muda(plat::mudaDiretorio(inicio), [&] { return std::string(inicio); });
    const std::string raiz = plat::diretorioAtualDisco();
    if (raiz.empty()) throw ErroES(ENOENT);

    auto lista = std::make_unique<std::vector<std::string>>();
    lista->emplace_back(inicio);
    Visitados visitados{chaveDe(plat::identidadeDiretorioAtual())};
    std::vector<Nivel> pilha;
    pilha.push_back(le());
    for (;;) {
        if (desce(pilha, visitados, raiz, *lista)) continue;
        // This directory is exhausted: back to the parent, and find our place.
        const std::string atual = plat::diretorioAtualDisco();
        if (atual.empty()) throw ErroES(ENOENT);  // the directory we are in was removed
        if (atual == raiz) break;
        confereDentro(atual, raiz);
        const std::string filho = atual.substr(atual.rfind('/') + 1);
        pilha.pop_back();
        muda(plat::mudaDiretorioDisco(".."), [&] { return naArvore(paiDe(atual), raiz); });
        reencontra(pilha, filho);
    }
    return lista;
}

}  // namespace app
