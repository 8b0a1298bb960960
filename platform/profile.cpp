/*
 * Looks up one key in the text of an INI file and returns its value, or the caller's default, cut
 * to a buffer size. lePerfil finds and loads the file, then hands the text to lePerfilTexto, which
 * scans it through procura. Each call reads the file afresh, so nothing is cached. The scan works
 * on views into the loaded text, and only the final cut makes a copy.
 */
#include "platform/profile.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/cp1252.h"
#include "platform/paths.h"

namespace plat {

namespace {

std::string_view apara(std::string_view s) {
    const char* brancos = " \t";
    auto i = s.find_first_not_of(brancos);
    if (i == std::string_view::npos) return {};
    auto f = s.find_last_not_of(brancos);
    return s.substr(i, f - i + 1);
}

std::string_view tiraAspas(std::string_view v) {
    // The length test leaves a lone quote as it is. Blanks inside the quotes survive, because
    // trimming happens before this.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::string cortado(std::string_view v, std::size_t tamanhoBuffer) {
    // The size counts a terminating zero, so 5 leaves 4 characters. Without this test, 0 - 1 would
    // wrap round and nothing would be cut.
    if (tamanhoBuffer == 0) return {};
    return std::string(v.substr(0, tamanhoBuffer - 1));
}

// The result points into conteudo and is valid only as long as that text is.
std::optional<std::string_view> procura(std::string_view conteudo, std::string_view secao,
                                        std::string_view chave) {
    bool naSecao = false;
    bool secaoVista = false;
    std::size_t pos = 0;
    while (pos < conteudo.size()) {
        auto fim = conteudo.find('\n', pos);
        if (fim == std::string_view::npos) fim = conteudo.size();
        std::string_view linha = conteudo.substr(pos, fim - pos);
        // After a last line with no newline, pos passes the end and the loop stops.
        pos = fim + 1;
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        linha = apara(linha);
        if (linha.empty() || linha.front() == ';') continue;
        if (linha.front() == '[') {
            // Only the first section of that name counts.
            if (naSecao) return std::nullopt;
            auto fecha = linha.find(']');
            // For "[Som]" fecha is 4, so 3 characters from index 1 give "Som"; without a "]" the
            // rest of the line is the name.
            std::string_view nome = apara(linha.substr(1, fecha == std::string_view::npos
                                                               ? std::string_view::npos
                                                               : fecha - 1));
            naSecao = !secaoVista && iguaisSemCaixa(nome, secao);
            secaoVista = secaoVista || naSecao;
            continue;
        }
        if (!naSecao) continue;
        auto igual = linha.find('=');
        if (igual == std::string_view::npos) continue;
        // A key with nothing after "=" is found with an empty value, so the default is not used.
        if (iguaisSemCaixa(apara(linha.substr(0, igual)), chave))
            return tiraAspas(apara(linha.substr(igual + 1)));
    }
    return std::nullopt;
}

}  // namespace

std::string lePerfilTexto(std::string_view conteudo, std::string_view secao,
                          std::string_view chave, std::string_view padrao,
                          std::size_t tamanhoBuffer) {
    auto valor = procura(conteudo, secao, chave);
    return cortado(valor ? *valor : padrao, tamanhoBuffer);
}

std::string caminhoPerfil(std::string_view arquivo) {
    if (arquivo.find_first_of("\\/:") == std::string_view::npos)
        return procuraSemCaixa(diretorioWindows(), arquivo);
    return caminhoNativo(arquivo);
}

std::string lePerfil(std::string_view arquivo, std::string_view secao,
                     std::string_view chave, std::string_view padrao,
                     std::size_t tamanhoBuffer) {
    std::ifstream f(caminhoPerfil(arquivo), std::ios::binary);
    // The default is cut like a value, but neither trimmed nor unquoted.
    if (!f) return cortado(padrao, tamanhoBuffer);
    std::string conteudo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return lePerfilTexto(conteudo, secao, chave, padrao, tamanhoBuffer);
}

}  // namespace plat
