#include "app/subdirs.h"

#include <cerrno>
#include <set>
#include <utility>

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

bool dentroDe(const std::string& caminho, const std::string& raiz) {
    if (caminho == raiz) return true;
    std::string prefixo = raiz == "/" ? raiz : raiz + "/";
    return caminho.compare(0, prefixo.size(), prefixo) == 0;
}

}  // namespace

void defineGanchoDaVolta(GanchoDaVolta g) { gancho = g; }

std::unique_ptr<std::vector<std::string>> listaSubdiretorios(std::string_view inicio) {
    if (!plat::diretorioExiste(inicio)) return nullptr;
    muda(plat::mudaDiretorio(inicio), [&] { return std::string(inicio); });
    const std::string raiz = plat::diretorioAtualDisco();

    auto lista = std::make_unique<std::vector<std::string>>();
    lista->emplace_back(inicio);
    // Directories entered so far: a tree changed under the walk (or a bind
    // mount) must never make it list a directory twice or loop.
    std::set<Chave> visitados{chaveDe(plat::identidadeDiretorioAtual())};

    auto busca = plat::abreBusca("");
    plat::EntradaDiretorio e;
    bool tem = busca && busca->proxima(e);
    for (;;) {
        while (tem) {
            if (qualifica(e) && visitados.insert(chaveDe(e.identidade)).second) {
                busca.reset();
                muda(plat::mudaDiretorioDisco(e.nomeDisco), [&] {
                    const std::string aqui = plat::diretorioAtual();
                    return (aqui == "/" ? aqui : aqui + "/") + e.nome;
                });
                lista->push_back(plat::diretorioAtual());
                if (gancho) gancho();
                busca = plat::abreBusca("");
                tem = busca && busca->proxima(e);
                continue;
            }
            tem = busca->proxima(e);
        }
        // This directory is exhausted: back to the parent, and find our place.
        const std::string atual = plat::diretorioAtualDisco();
        if (atual.empty()) throw ErroES(ENOENT);  // the directory we are in was removed
        if (atual == raiz || !dentroDe(atual, raiz)) break;
        const std::string filho = atual.substr(atual.rfind('/') + 1);
        busca.reset();
        muda(plat::mudaDiretorioDisco(".."), [] { return paiDe(plat::diretorioAtual()); });
        busca = plat::abreBusca("");
        if (!busca) continue;  // an unreadable parent counts as exhausted
        if (busca->pulaPara(filho)) {
            tem = busca->proxima(e);
        } else {
            // The child is gone: go through the parent again; what was already
            // visited is skipped.
            busca = plat::abreBusca("");
            tem = busca && busca->proxima(e);
        }
    }
    return lista;
}

}  // namespace app
