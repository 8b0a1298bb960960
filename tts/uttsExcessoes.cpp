/*
 * Keeps a table of words and respellings in memory, shared by all the functions here.
 * carregaExcessoes() replaces it from a text file and sorts it by word, the order that
 * buscaExcessao() needs for its binary search. Words are stored in upper case and compared
 * exactly, so the word looked up must be in upper case too.
 */
#include "tts/uttsExcessoes.h"

#include <algorithm>
#include <fstream>
#include <ios>
#include <vector>

#include "platform/textfile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tts/uttsPreproc.h"

namespace tts {

namespace {

std::vector<palavra_alias>& tabela() {
    static std::vector<palavra_alias> t;
    return t;
}

}  // namespace

void zeraExcessoes() { tabela().clear(); }

int numeroExcessoes() { return static_cast<int>(tabela().size()); }

bool carregaExcessoes(std::string_view caminho) {
    auto& t = tabela();
    t.clear();
    plat::ArquivoTexto arq;
    if (!arq.abre(caminho)) return false;
    std::string linha;
    while (arq.proxima(linha)) {
        if (linha.size() > kMaxLinhaExcessao) linha.resize(kMaxLinhaExcessao);
        if (linha.empty() || static_cast<int>(t.size()) >= kMaxExcessoes) continue;
        linha = maiusculas(linha);
        const size_t igual = linha.find('=');
        if (igual == std::string::npos) {
            linha += '|';  // no word can ever match it
            t.push_back({linha, linha});
            continue;
        }
        const size_t barra = linha.find('|', igual + 1);
        // The respelling ends at a '|' or at the line's end: in CASA=KAZA|X, igual is 4 and barra
        // 9, so 9 - 4 - 1 = 4 characters are taken, KAZA.
        t.push_back({linha.substr(0, igual),
                     linha.substr(igual + 1, barra == std::string::npos ? barra : barra - igual - 1)});
    }
    // Stable, so a repeated word keeps its file order and lower_bound finds the first one.
    std::stable_sort(t.begin(), t.end(),
                     [](const palavra_alias& a, const palavra_alias& b) { return a.palavra < b.palavra; });
    return true;
}

void buscaExcessao(std::string& palavra) {
    const auto& t = tabela();
    if (palavra.empty()) return;
    std::string raiz = palavra;
    std::string sufixo;
    while (true) {
        const auto it = std::lower_bound(
            t.begin(), t.end(), raiz,
            [](const palavra_alias& e, const std::string& w) { return e.palavra < w; });
        if (it != t.end() && it->palavra == raiz) {
            palavra = it->alias + sufixo;
            return;
        }
        if (raiz.empty() || (raiz.back() != 'S' && raiz.back() != 'M')) return;
        // Put in front, since letters come off from the end: with CASA=KAZA, CASAS misses, drops
        // its S, finds CASA and becomes KAZAS.
        sufixo.insert(sufixo.begin(), raiz.back());
        raiz.pop_back();
        if (raiz.empty()) return;
    }
}

}  // namespace tts
