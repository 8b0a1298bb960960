#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/cp1252.h"
#include "platform/paths.h"

namespace plat {

namespace {

bool oculto(const char* nome) {
    return nome[0] == '.' && std::strcmp(nome, ".") != 0 && std::strcmp(nome, "..") != 0;
}

uint32_t atributosDe(const struct stat& st) {
    uint32_t a = 0;
    if (S_ISLNK(st.st_mode)) a |= ATR_REPARSE;
    else if (S_ISDIR(st.st_mode)) a |= ATR_DIRETORIO;
    else a |= ATR_ARQUIVO;
    if (!(st.st_mode & S_IWUSR)) a |= ATR_SOMENTE_LEITURA;
    return a;
}

class BuscaPosix final : public BuscaDiretorio {
public:
    explicit BuscaPosix(DIR* d) : dir_(d) {}
    ~BuscaPosix() override { ::closedir(dir_); }
    BuscaPosix(const BuscaPosix&) = delete;
    BuscaPosix& operator=(const BuscaPosix&) = delete;

    bool proxima(EntradaDiretorio& e) override {
        while (dirent* d = ::readdir(dir_)) {
            if (oculto(d->d_name)) continue;
            struct stat st;
            if (::fstatat(::dirfd(dir_), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            e.nomeDisco = d->d_name;
            e.nome = utf8ParaCp1252(e.nomeDisco);
            e.atributos = atributosDe(st);
            e.identidade = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
            return true;
        }
        return false;
    }

    bool pulaPara(std::string_view nomeDisco) override {
        while (dirent* d = ::readdir(dir_))
            if (nomeDisco == d->d_name) return true;
        return false;
    }

private:
    DIR* dir_;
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
    std::string s(nomeDisco);
    return ::chdir(s.c_str()) == 0 ? 0 : errno;
}

std::string diretorioAtualDisco() {
    std::string buf(4096, '\0');
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) return {};
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::strlen(buf.c_str()));
    return buf;
}

std::string diretorioAtual() { return utf8ParaCp1252(diretorioAtualDisco()); }

Identidade identidadeDiretorioAtual() {
    struct stat st;
    if (::stat(".", &st) != 0) return {};
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool diretorioExiste(std::string_view caminho) {
    if (caminho.empty()) return false;
    struct stat st;
    return ::stat(caminhoNativo(caminho).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool arquivoExiste(std::string_view caminho) {
    if (caminho.empty()) return false;
    struct stat st;
    return ::stat(caminhoNativo(caminho).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string textoDoErro(int codigo) {
    using namespace literais;
    // The user hears Portuguese: the errors a walk or a file read meets.
    struct Texto {
        int codigo;
        std::string_view texto;
    };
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
