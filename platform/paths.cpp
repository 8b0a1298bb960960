#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/cp1252.h"

#ifndef TEVILA_DATA_ROOT
#define TEVILA_DATA_ROOT "/usr/local/share/tevila"
#endif

namespace plat {

namespace {

bool existe(const std::string& nativo) {
    struct stat st;
    return ::lstat(nativo.c_str(), &st) == 0;
}

std::optional<std::string> baseDoDrive(char letra) {
    letra = static_cast<char>(std::toupper(static_cast<unsigned char>(letra)));
    std::string var = std::string("TEVILA_DRIVE_") + letra;
    if (const char* v = std::getenv(var.c_str()); v && *v) return std::string(v);
    if (letra == 'C') return raizDados();
    return std::nullopt;
}

std::string semBarraFinal(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Joins the components of rest (CP1252, "/" separated) onto base, matching
// each one without regard to case where the exact one does not exist.
std::string resolve(std::string base, std::string_view resto) {
    while (!resto.empty() && resto.front() == '/') resto.remove_prefix(1);
    std::string exato = semBarraFinal(base);
    if (exato != "/") exato += '/';
    exato += cp1252ParaUtf8(resto);
    if (existe(exato)) return exato;
    std::string atual = semBarraFinal(base);
    std::size_t pos = 0;
    while (pos <= resto.size()) {
        auto fim = resto.find('/', pos);
        if (fim == std::string_view::npos) fim = resto.size();
        std::string_view comp = resto.substr(pos, fim - pos);
        pos = fim + 1;
        if (comp.empty()) continue;
        atual = procuraSemCaixa(atual, comp);
    }
    // Keep a trailing separator: callers append file names to directories.
    if (!resto.empty() && resto.back() == '/' && atual.back() != '/') atual += '/';
    return atual;
}

}  // namespace

std::string raizDados() {
    if (const char* v = std::getenv("TEVILA_ROOT"); v && *v) return v;
    return TEVILA_DATA_ROOT;
}

std::string diretorioWindows() {
    if (const char* v = std::getenv("TEVILA_WINDIR"); v && *v) return v;
    return raizDados() + "/windows";
}

std::string procuraSemCaixa(const std::string& diretorioNativo, std::string_view nome) {
    std::string prefixo = diretorioNativo == "/" ? "/" : diretorioNativo + "/";
    std::string exato = prefixo + cp1252ParaUtf8(nome);
    if (existe(exato)) return exato;
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(diretorioNativo.c_str()), ::closedir);
    if (d) {
        while (dirent* e = ::readdir(d.get())) {
            if (iguaisSemCaixa(utf8ParaCp1252(e->d_name), nome)) return prefixo + e->d_name;
        }
    }
    return exato;
}

std::string caminhoNativo(std::string_view caminho) {
    std::string p(caminho);
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
        if (auto base = baseDoDrive(p[0])) return resolve(*base, std::string_view(p).substr(2));
    } else if (p.size() >= 1 && p[0] == '/' && caminho[0] == '\\' &&
               !(caminho.size() >= 2 && caminho[1] == '\\')) {
        return resolve(*baseDoDrive('C'), std::string_view(p).substr(1));
    }
    return cp1252ParaUtf8(p);
}

std::string caminhoPrograma() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return utf8ParaCp1252(std::string_view(buf, static_cast<std::size_t>(n)));
}

}  // namespace plat
