#include "tts/minireg.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "tts/uttsPreproc.h"

namespace tts {

namespace {

// A registry export is small; anything far bigger is not one.
constexpr std::size_t kMaiorArquivo = 16u << 20;

// UTF-16LE (after its byte-order mark) to CP1252; characters without a
// CP1252 form become '?', a lone surrogate too.
std::string utf16ParaCp1252(std::string_view b) {
    std::string s;
    s.reserve(b.size() / 2);
    for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
        char32_t u = static_cast<unsigned char>(b[i]) | static_cast<unsigned char>(b[i + 1]) << 8;
        if (u >= 0xD800 && u <= 0xDFFF) {
            // Astral characters have no CP1252 form either: one '?' per pair.
            if (u <= 0xDBFF && i + 3 < b.size()) {
                char32_t baixo = static_cast<unsigned char>(b[i + 2]) |
                                 static_cast<unsigned char>(b[i + 3]) << 8;
                if (baixo >= 0xDC00 && baixo <= 0xDFFF) i += 2;
            }
            s += '?';
            continue;
        }
        int c = plat::unicodeParaCp1252(u);
        s += c < 0 ? '?' : static_cast<char>(c);
    }
    return s;
}

std::string textoDoArquivo(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return utf16ParaCp1252(bytes.substr(2));
    if (bytes.starts_with("\xEF\xBB\xBF")) return plat::utf8ParaCp1252(bytes.substr(3));
    return std::string(bytes);
}

std::string_view apara(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool iguais(std::string_view a, std::string_view b) {
    return a.size() == b.size() && maiusculas(a) == maiusculas(b);
}

// Reads a quoted name or text starting at s[pos] == '"', undoing the "\\"
// and "\"" escapes; pos ends past the closing quote. False when it is not
// closed.
bool leAspas(std::string_view s, std::size_t& pos, std::string& saida) {
    saida.clear();
    for (std::size_t i = pos + 1; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            saida += s[++i];
        } else if (s[i] == '"') {
            pos = i + 1;
            return true;
        } else {
            saida += s[i];
        }
    }
    return false;
}

// The lines of the file, with the hex values' continuation lines (a value
// line ending in "\") joined to the line they continue.
std::vector<std::string_view> linhasLogicas(std::string_view texto, std::vector<std::string>& juntas) {
    std::vector<std::string_view> brutas;
    for (std::size_t ini = 0; ini <= texto.size();) {
        std::size_t fim = texto.find('\n', ini);
        if (fim == std::string_view::npos) fim = texto.size();
        brutas.push_back(apara(texto.substr(ini, fim - ini)));
        ini = fim + 1;
    }
    std::vector<std::string_view> linhas;
    juntas.reserve(brutas.size());
    for (std::size_t i = 0; i < brutas.size(); ++i) {
        std::string_view l = brutas[i];
        if (l.empty() || l[0] == '[' || l.back() != '\\') {
            linhas.push_back(l);
            continue;
        }
        std::string& j = juntas.emplace_back();
        while (!l.empty() && l.back() == '\\' && i + 1 < brutas.size()) {
            j.append(l.substr(0, l.size() - 1));
            l = brutas[++i];
        }
        j.append(l);
        linhas.push_back(j);
    }
    return linhas;
}

}  // namespace

std::string arquivoRegistro() { return plat::procuraSemCaixa(plat::diretorioWindows(), "registro.reg"); }

bool leTextoRegistroConteudo(std::string_view conteudo, ChaveRaiz raiz, std::string_view caminho,
                             std::string& texto) {
    const std::size_t barra = caminho.rfind('\\');
    if (barra == std::string_view::npos || raiz != HKEY_LOCAL_MACHINE) return false;
    const std::string chave = "HKEY_LOCAL_MACHINE\\" + std::string(caminho.substr(0, barra));
    const std::string_view nome = caminho.substr(barra + 1);

    const std::string todo = textoDoArquivo(conteudo);
    std::vector<std::string> juntas;
    const std::vector<std::string_view> linhas = linhasLogicas(todo, juntas);
    std::size_t i = 0;
    while (i < linhas.size() && linhas[i].empty()) ++i;
    if (i == linhas.size() ||
        (linhas[i] != "Windows Registry Editor Version 5.00" && linhas[i] != "REGEDIT4"))
        return false;

    bool naChave = false, achou = false;
    std::string nomeLido, valor, ultimo;
    for (++i; i < linhas.size(); ++i) {
        std::string_view l = linhas[i];
        if (l.empty() || l[0] == ';') continue;
        if (l[0] == '[') {
            // "[-...]" deletes a key: it holds nothing.
            naChave = l.back() == ']' && iguais(l.substr(1, l.size() - 2), chave);
            continue;
        }
        if (!naChave) continue;
        std::size_t pos = 0;
        if (l[0] == '@') {
            nomeLido.clear();
            pos = 1;
        } else if (l[0] != '"' || !leAspas(l, pos, nomeLido)) {
            continue;
        }
        if (!iguais(nomeLido, nome)) continue;
        std::string_view resto = apara(l.substr(pos));
        if (resto.empty() || resto[0] != '=') continue;
        resto = apara(resto.substr(1));
        // Only a quoted text is REG_SZ; hex(2):, dword:, hex: and "-" are not.
        std::size_t p = 0;
        achou = !resto.empty() && resto[0] == '"' && leAspas(resto, p, valor);
        if (achou) ultimo = valor;
    }
    if (achou) texto = ultimo;
    return achou;
}

bool leTextoRegistro(ChaveRaiz raiz, std::string_view caminho, std::string& texto) {
    if (caminho.find('\\') == std::string_view::npos) return false;
    // Only a regular file: opening a FIFO would wait for a writer for ever.
    const std::string arquivo = arquivoRegistro();
    std::error_code erro;
    if (!std::filesystem::is_regular_file(arquivo, erro)) return false;
    std::ifstream f(arquivo, std::ios::binary);
    if (!f) return false;
    f.seekg(0, std::ios::end);
    const std::streamoff tamanho = f.tellg();
    if (tamanho < 0 || static_cast<std::size_t>(tamanho) > kMaiorArquivo) return false;
    f.seekg(0);
    std::string bytes(static_cast<std::size_t>(tamanho), '\0');
    if (!f.read(bytes.data(), tamanho)) return false;
    return leTextoRegistroConteudo(bytes, raiz, caminho, texto);
}

}  // namespace tts
