/*
 * Implements directory searches, the current directory, existence tests and error texts over POSIX
 * calls. CP1252 paths pass through caminhoNativo before reaching the system, while on-disk names
 * are used byte for byte, so a name whose CP1252 form lost characters to '?' can still be opened.
 * Searches and queries about the current directory share preenche and versaoDe, which take a
 * directory descriptor or AT_FDCWD. The current directory belongs to the whole process, so
 * changing it alters what relative paths and the queries on it mean.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/cp1252.h"
#include "platform/paths.h"

namespace plat {

namespace {

// The names "." and ".." are let through here; proximoNome, which must leave them out, tests for
// them itself.
bool oculto(const char* nome) {
    return nome[0] == '.' && std::strcmp(nome, ".") != 0 && std::strcmp(nome, "..") != 0;
}

uint32_t atributosDe(const struct stat& st) {
    uint32_t a = 0;
    // The link test comes first and excludes the others: with the unfollowed stat from preenche, a
    // link to a directory gets ATR_REPARSE without ATR_DIRETORIO. Whatever is neither link nor
    // directory, such as a pipe or device, counts as ATR_ARQUIVO.
    if (S_ISLNK(st.st_mode)) a |= ATR_REPARSE;
    else if (S_ISDIR(st.st_mode)) a |= ATR_DIRETORIO;
    else a |= ATR_ARQUIVO;
    // Looks at the owner's write bit alone, not at whether this process may write.
    if (!(st.st_mode & S_IWUSR)) a |= ATR_SOMENTE_LEITURA;
    return a;
}

// Fills e for the entry nome of the directory dirfd; false when it is gone.
bool preenche(int dirfd, const char* nome, EntradaDiretorio& e) {
    struct stat st;
    // The link itself is described, not its target, so a broken link still yields an entry. On
    // failure e is left untouched.
    if (::fstatat(dirfd, nome, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    e.nomeDisco = nome;
    e.nome = utf8ParaCp1252(e.nomeDisco);
    e.atributos = atributosDe(st);
    e.identidade = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
}

// The file system stamps changes with the coarse real-time clock, so a
// change made later can only get a time stamp at or after the clock's value
// read before the stat: times stamped before it cannot be repeated.
VersaoDiretorio versaoDe(int dirfd, const char* nome) {
    // Must be read before the stat; read afterwards, it could make a stamp look old although a
    // change just after the stat might still repeat it.
    timespec agora{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &agora);
    struct stat st;
    // Links are followed here, unlike in preenche. On failure the default version has firme false,
    // so its mesmaQue never reports a match.
    if (::fstatat(dirfd, nome, &st, 0) != 0) return {};
    auto antes = [&](const timespec& t) {
        return t.tv_sec < agora.tv_sec || (t.tv_sec == agora.tv_sec && t.tv_nsec < agora.tv_nsec);
    };
    VersaoDiretorio v;
    v.identidade = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    v.modificado_s = st.st_mtim.tv_sec;
    v.modificado_ns = st.st_mtim.tv_nsec;
    v.mudado_s = st.st_ctim.tv_sec;
    v.mudado_ns = st.st_ctim.tv_nsec;
    // Both comparisons are strict: a stamp equal to agora is not firm, because another change
    // within the same clock tick would leave it the same.
    v.firme = antes(st.st_mtim) && antes(st.st_ctim);
    return v;
}

// Owns the open directory stream from construction until destruction. proxima and proximoNome
// advance the same stream, so an entry taken by one is not seen by the other. The version is taken
// in the constructor, before any entry is read, so that changes made during the listing are not
// credited to it.
class BuscaPosix final : public BuscaDiretorio {
public:
    explicit BuscaPosix(DIR* d) : dir_(d), versao_(versaoDe(::dirfd(d), ".")) {}
    ~BuscaPosix() override { ::closedir(dir_); }
    // A copy would close the same stream twice.
    BuscaPosix(const BuscaPosix&) = delete;
    BuscaPosix& operator=(const BuscaPosix&) = delete;

    bool proxima(EntradaDiretorio& e) override {
        while (dirent* d = ::readdir(dir_)) {
            // An entry removed between the listing and its stat makes preenche fail and is
            // skipped, without ending the search.
            if (!oculto(d->d_name) && preenche(::dirfd(dir_), d->d_name, e)) return true;
        }
        return false;
    }

    bool proximoNome(std::string& nomeDisco) override {
        while (dirent* d = ::readdir(dir_)) {
            if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
            // Some file systems do not report a type, so DT_UNKNOWN is let through and the caller
            // must be ready for a name that is not a directory. Symbolic links reported as such
            // are passed over.
            if (d->d_type != DT_DIR && d->d_type != DT_UNKNOWN) continue;
            nomeDisco = d->d_name;
            return true;
        }
        return false;
    }

    VersaoDiretorio versao() const override { return versao_; }

private:
    DIR* dir_;
    VersaoDiretorio versao_;
};

}  // namespace

std::unique_ptr<BuscaDiretorio> abreBusca(std::string_view diretorio) {
    std::string nativo = diretorio.empty() ? std::string(".") : caminhoNativo(diretorio);
    DIR* d = ::opendir(nativo.c_str());
    if (!d) return nullptr;
    return std::make_unique<BuscaPosix>(d);
}

int mudaDiretorio(std::string_view caminho) {
    return mudaDiretorioDisco(caminhoNativo(caminho));
}

int mudaDiretorioDisco(std::string_view nomeDisco) {
    // A string_view need not end in a zero, which chdir requires, hence the copy.
    std::string s(nomeDisco);
    return ::chdir(s.c_str()) == 0 ? 0 : errno;
}

std::string diretorioAtualDisco() {
    std::string buf(4096, '\0');
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        // ERANGE means the path did not fit, so the buffer doubles from 4096 to 8192 and so on;
        // other errors give an empty result.
        if (errno != ERANGE) return {};
        buf.resize(buf.size() * 2);
    }
    // Cuts the zero padding, which would otherwise count as part of the string.
    buf.resize(std::strlen(buf.c_str()));
    return buf;
}

std::string diretorioAtual() { return utf8ParaCp1252(diretorioAtualDisco()); }

Identidade identidadeDiretorioAtual() {
    struct stat st;
    if (::stat(".", &st) != 0) return {};
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

VersaoDiretorio versaoDiretorioAtual() { return versaoDe(AT_FDCWD, "."); }

bool entradaDoAtual(std::string_view nomeDisco, EntradaDiretorio& e) {
    std::string nome(nomeDisco);
    return !oculto(nome.c_str()) && preenche(AT_FDCWD, nome.c_str(), e);
}

bool diretorioExiste(std::string_view caminho) {
    // An empty path is no directory here, although abreBusca takes it as the current one.
    if (caminho.empty()) return false;
    struct stat st;
    return ::stat(caminhoNativo(caminho).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool arquivoExiste(std::string_view caminho) {
    if (caminho.empty()) return false;
    struct stat st;
    // stat follows links, so a link to a regular file counts as existing and a broken one does
    // not.
    return ::stat(caminhoNativo(caminho).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string textoDoErro(int codigo) {
    using namespace literais;
    // The user hears Portuguese: the errors a walk or a file read meets.
    struct Texto {
        int codigo;
        std::string_view texto;
    };
    // The _cp literals are converted at compile time, so these texts are already CP1252 and are
    // returned without conversion.
    static constexpr Texto kTextos[] = {
        {EPERM, "Operação não permitida"_cp},
        {ENOENT, "Arquivo ou diretório não encontrado"_cp},
        {EIO, "Erro de entrada/saída"_cp},
        {ENXIO, "Dispositivo ou endereço não encontrado"_cp},
        {ENOMEM, "Memória insuficiente"_cp},
        {EACCES, "Permissão negada"_cp},
        {EBUSY, "Dispositivo ou recurso ocupado"_cp},
        {ENODEV, "Dispositivo não encontrado"_cp},
        {ENOTDIR, "Não é um diretório"_cp},
        {EISDIR, "É um diretório"_cp},
        {EINVAL, "Argumento inválido"_cp},
        {ENFILE, "Arquivos abertos demais no sistema"_cp},
        {EMFILE, "Arquivos abertos demais"_cp},
        {ENOSPC, "Não há espaço no dispositivo"_cp},
        {EROFS, "Sistema de arquivos somente para leitura"_cp},
        {ENAMETOOLONG, "Nome de arquivo muito longo"_cp},
        {ELOOP, "Níveis demais de links simbólicos"_cp},
        {ESTALE, "Arquivo remoto não está mais disponível"_cp},
        {EOVERFLOW, "Valor grande demais"_cp},
    };
    for (const Texto& t : kTextos)
        if (t.codigo == codigo) return std::string(t.texto);
    char buf[256];
    // The GNU strerror_r returns its text, which may not be buf.
    const char* t = ::strerror_r(codigo, buf, sizeof buf);
    return utf8ParaCp1252(t);
}

}  // namespace plat
