/*
 * Reads rules of the form left(focus)right=output from a text file and files each one under the
 * first byte of its focus. carregaRegrasFonemas() empties the 256 lists, then separaRegra() cuts
 * each accepted line with successive campo() calls that share one position. Within a list the
 * rules keep their file order.
 */
#include "tts/uttsInic.h"

#include <array>
#include <fstream>
#include <ios>

#include "platform/textfile.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace tts {

namespace {

std::array<std::vector<TRegra>, 256>& listas() {
    static std::array<std::vector<TRegra>, 256> l;
    return l;
}

// The text from pos up to the delimiter (or the end); pos moves past the
// delimiter, or to npos when there is none.
std::string_view campo(std::string_view linha, size_t& pos, char delimitador, size_t limite) {
    // A missing delimiter leaves pos at npos, so the later fields come out empty: A(B gives
    // esquerda A, foco B and nothing more.
    if (pos == std::string_view::npos || pos > linha.size()) return {};
    const size_t fim = linha.find(delimitador, pos);
    std::string_view r = linha.substr(pos, fim == std::string_view::npos ? fim : fim - pos);
    pos = fim == std::string_view::npos ? fim : fim + 1;
    // Cut only after pos has moved, so an overlong field does not shift the next one.
    return r.substr(0, limite);
}

}  // namespace

TRegra separaRegra(std::string_view linha) {
    TRegra r;
    size_t pos = 0;
    r.esquerda = campo(linha, pos, '(', kMaxContexto);
    r.foco = campo(linha, pos, ')', kMaxFoco);
    r.direita = campo(linha, pos, '=', kMaxContexto);
    r.saida = campo(linha, pos, '|', kMaxSaida);
    return r;
}

bool carregaRegrasFonemas(std::string_view caminho) {
    for (auto& l : listas()) l.clear();
    plat::ArquivoTexto arq;
    if (!arq.abre(caminho)) return false;
    std::string linha;
    while (arq.proxima(linha)) {
        if (linha.empty() || linha.front() == ';' || linha.find('(') == std::string::npos) continue;
        TRegra r = separaRegra(linha);
        if (r.foco.empty()) continue;
        const auto primeiro = static_cast<unsigned char>(r.foco.front());
        if (primeiro < 32) continue;
        listas()[primeiro].push_back(std::move(r));
    }
    return true;
}

void liberaRegrasFonemas() {
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    for (auto& l : listas()) std::vector<TRegra>().swap(l);
}

// The reference is to the live list, whose elements go away on a reload or release.
const std::vector<TRegra>& regrasFonemas(unsigned char c) { return listas()[c]; }

int numeroRegrasFonemas() {
    size_t n = 0;
    for (const auto& l : listas()) n += l.size();
    return static_cast<int>(n);
}

}  // namespace tts
