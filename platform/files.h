// The file system as the units see it: directory search with Windows
// attribute values, the current directory, existence tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

enum Atributo : uint32_t {
    ATR_SOMENTE_LEITURA = 1,
    ATR_OCULTO = 2,
    ATR_SISTEMA = 4,
    ATR_VOLUME = 8,
    ATR_DIRETORIO = 16,
    ATR_ARQUIVO = 32,
    ATR_REPARSE = 1024,  // symbolic link
};

// Identity of a directory on disk (device and inode).
struct Identidade {
    uint64_t dispositivo = 0, inode = 0;
    bool operator==(const Identidade&) const = default;
};

// What tells whether a directory's entries changed, without reading them:
// its identity and the times of its last changes. Any entry created, removed
// or renamed in it gives a different version; `firme` is false when a later
// change could still get the same time stamps, so that equality proves
// nothing.
struct VersaoDiretorio {
    Identidade identidade;
    int64_t modificado_s = 0, modificado_ns = 0, mudado_s = 0, mudado_ns = 0;
    bool firme = false;
    bool mesmaQue(const VersaoDiretorio& o) const {
        return firme && identidade == o.identidade && modificado_s == o.modificado_s &&
               modificado_ns == o.modificado_ns && mudado_s == o.mudado_s &&
               mudado_ns == o.mudado_ns;
    }
};

struct EntradaDiretorio {
    std::string nome;       // CP1252 ('?' for characters with no CP1252 form)
    std::string nomeDisco;  // the name's bytes as on disk
    uint32_t atributos = 0;
    Identidade identidade;
};

// A directory search (find first / next / close). Hidden entries (names
// beginning with ".") are never yielded, as on Windows; "." and ".." are.
class BuscaDiretorio {
public:
    virtual ~BuscaDiretorio() = default;
    // The next entry; false when the search is exhausted.
    virtual bool proxima(EntradaDiretorio& e) = 0;
    // The on-disk name of the next entry that may be a directory (hidden ones
    // included, "." and ".." not), without reading attributes; entries the
    // listing itself marks as something else are passed over. False when
    // exhausted.
    virtual bool proximoNome(std::string& nomeDisco) = 0;
    // The version of the directory searched, as it was when the search opened.
    virtual VersaoDiretorio versao() const = 0;
};
// Opens a search of a directory (a path as caminhoNativo takes it; "" is the
// current directory). Null when it cannot be read.
std::unique_ptr<BuscaDiretorio> abreBusca(std::string_view diretorio);

// Changes the current directory (CP1252 path, or the on-disk bytes of an
// entry's name). 0 on success, otherwise the errno value.
int mudaDiretorio(std::string_view caminho);
int mudaDiretorioDisco(std::string_view nomeDisco);
// The full path of the current directory, CP1252, "/" separators, no
// trailing "/" except for the root; empty when it cannot be read.
std::string diretorioAtual();
// The same as on-disk bytes.
std::string diretorioAtualDisco();
Identidade identidadeDiretorioAtual();
VersaoDiretorio versaoDiretorioAtual();
// The entry of the current directory with that on-disk name, as a search
// would yield it now; false when it is gone or hidden.
bool entradaDoAtual(std::string_view nomeDisco, EntradaDiretorio& e);
bool diretorioExiste(std::string_view caminho);
bool arquivoExiste(std::string_view caminho);
// The text for an errno value (CP1252): Portuguese for the common ones,
// the system's text for the others.
std::string textoDoErro(int codigo);

}  // namespace plat
