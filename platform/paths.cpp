#include "platform/paths.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/cp1252.h"

#ifndef TEVILA_DATA_ROOT
#define TEVILA_DATA_ROOT "/usr/local/share/tevila"
#endif
#ifndef TEVILA_INSTALL_DATA_ROOT
#define TEVILA_INSTALL_DATA_ROOT "/usr/local/share/tevila"
#endif

extern char** environ;

namespace plat {

namespace {

bool existe(const std::string& nativo) {
    struct stat st;
    return ::lstat(nativo.c_str(), &st) == 0;
}

bool ehDiretorio(const std::string& nativo) {
    struct stat st;
    return ::stat(nativo.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string pastaDe(const std::string& arquivo) {
    const auto barra = arquivo.rfind('/');
    if (barra == std::string::npos) return {};
    return barra == 0 ? "/" : arquivo.substr(0, barra);
}

std::string executavel() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

// The file this code was loaded from: the shared library when the program
// uses it, otherwise the program itself.
std::string estaBiblioteca() {
    Dl_info info{};
    static const int marca = 0;
    if (::dladdr(&marca, &info) == 0 || !info.dli_fname || info.dli_fname[0] != '/') return {};
    char real[PATH_MAX];
    return ::realpath(info.dli_fname, real) ? std::string(real) : std::string(info.dli_fname);
}

// An installed tree keeps its data in ../share/tevila beside bin/ and lib/,
// wherever the tree was unpacked; the build tree keeps it in build/root.
std::string procuraRaiz() {
    std::vector<std::string> candidatos;
    for (const std::string& arquivo : {executavel(), estaBiblioteca()}) {
        const std::string pasta = pastaDe(arquivo);
        if (!pasta.empty()) candidatos.push_back(pastaDe(pasta) + "/share/tevila");
    }
    // A program linked with the static library and kept elsewhere: the
    // install prefix, or the usual prefixes of a package.
    for (const char* c : {TEVILA_DATA_ROOT, TEVILA_INSTALL_DATA_ROOT, "/usr/local/share/tevila", "/usr/share/tevila"})
        candidatos.emplace_back(c);
    for (const std::string& c : candidatos)
        if (ehDiretorio(c + "/windows")) return c;
    return TEVILA_INSTALL_DATA_ROOT;
}

// XDG_CONFIG_HOME counts only as an absolute path (a relative one is ignored).
std::string pastaConfiguracaoUsuario() {
    if (const char* v = std::getenv("XDG_CONFIG_HOME"); v && v[0] == '/') return std::string(v) + "/tevila";
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') return std::string(h) + "/.config/tevila";
    return {};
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
    static const std::string raiz = procuraRaiz();
    return raiz;
}

std::string diretorioWindows() {
    if (const char* v = std::getenv("TEVILA_WINDIR"); v && *v) return v;
    if (const std::string usuario = pastaConfiguracaoUsuario(); !usuario.empty()) {
        if (existe(procuraSemCaixa(usuario, "TEVILA.INI"))) return usuario;
    }
    return raizDados() + "/windows";
}

std::string absoluto(std::string_view caminho, const std::string& base) {
    if (caminho.empty() || caminho.front() == '/' || base.empty()) return std::string(caminho);
    std::string r = base;
    if (r.back() != '/') r += '/';
    return r.append(caminho);
}

void fixaCaminhosDoAmbiente() {
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) return;
    const std::string inicio = buf;
    std::vector<std::string> nomes = {"TEVILA_ROOT", "TEVILA_WINDIR", "TEVILA_TRANSCRIPT"};
    for (char** e = environ; e && *e; ++e) {
        const std::string_view par = *e;
        // TEVILA_DRIVE_ and one letter.
        if (par.starts_with("TEVILA_DRIVE_") && par.size() > 14 && par[14] == '=' &&
            std::isalpha(static_cast<unsigned char>(par[13])))
            nomes.emplace_back(par.substr(0, 14));
    }
    for (const std::string& nome : nomes) {
        const char* v = std::getenv(nome.c_str());
        if (v && *v && *v != '/') ::setenv(nome.c_str(), absoluto(v, inicio).c_str(), 1);
    }
    // Only the folder of the file sound output is a path.
    if (const char* v = std::getenv("TEVILA_AUDIO")) {
        const std::string_view audio = v;
        if (audio.starts_with("file:") && audio.size() > 5 && audio[5] != '/')
            ::setenv("TEVILA_AUDIO", ("file:" + absoluto(audio.substr(5), inicio)).c_str(), 1);
    }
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

std::string caminhoPrograma() { return utf8ParaCp1252(executavel()); }

namespace {
// Before main, before anything can change the current directory.
[[maybe_unused]] const bool caminhosFixados = (fixaCaminhosDoAmbiente(), true);
}  // namespace

}  // namespace plat
