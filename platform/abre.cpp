#include "platform/abre.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace plat {

namespace {

// The executable that a bare name names, by the PATH in effect now.
std::string procuraNoPath(const std::string& nome) {
    const char* p = std::getenv("PATH");
    std::string caminhos = p && *p ? p : "/usr/local/bin:/usr/bin:/bin";
    std::size_t inicio = 0;
    while (inicio <= caminhos.size()) {
        std::size_t fim = caminhos.find(':', inicio);
        if (fim == std::string::npos) fim = caminhos.size();
        std::string candidato = fim > inicio ? caminhos.substr(inicio, fim - inicio) : ".";
        candidato += '/';
        candidato.append(nome);
        if (ehExecutavel(candidato)) return candidato;
        inicio = fim + 1;
    }
    return {};
}

// Runs in the grandchild, between fork and exec: only async-signal-safe calls.
[[noreturn]] void executa(const char* caminho, char* const* argv) {
    sigset_t nenhum;
    sigemptyset(&nenhum);
    sigprocmask(SIG_SETMASK, &nenhum, nullptr);
    struct sigaction padrao {};
    padrao.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &padrao, nullptr);
    sigaction(SIGCHLD, &padrao, nullptr);
    // Our keyboard input is not the program's, and our sound device and
    // window connection are none of its business.
    int nulo = open("/dev/null", O_RDONLY);
    if (nulo >= 0 && nulo != STDIN_FILENO) {
        dup2(nulo, STDIN_FILENO);
        close(nulo);
    }
    close_range(3, ~0U, 0);
    execv(caminho, argv);
    _exit(127);
}

}  // namespace

bool ehExecutavel(const std::string& caminhoNativo) {
    struct stat st;
    if (caminhoNativo.empty() || ::stat(caminhoNativo.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode) && ::access(caminhoNativo.c_str(), X_OK) == 0;
}

bool iniciaPrograma(const std::string& programa, const std::vector<std::string>& argumentos) {
    if (programa.empty()) return false;
    const std::string caminho =
        programa.find('/') != std::string::npos ? programa : procuraNoPath(programa);
    if (!ehExecutavel(caminho)) return false;

    // Everything the child needs is built before fork.
    std::vector<std::string> textos;
    textos.reserve(argumentos.size() + 1);
    textos.push_back(programa);
    textos.insert(textos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (auto& t : textos) argv.push_back(t.data());
    argv.push_back(nullptr);

    // Two forks: the middle process ends at once and is reaped here, so the
    // program runs on as a child of init and we never wait for it.
    pid_t meio = ::fork();
    if (meio < 0) return false;
    if (meio == 0) {
        pid_t neto = ::fork();
        if (neto == 0) executa(caminho.c_str(), argv.data());
        _exit(neto < 0 ? 1 : 0);
    }
    int estado = 0;
    while (::waitpid(meio, &estado, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

bool abreComSistema(const std::string& alvo) { return iniciaPrograma("xdg-open", {alvo}); }

}  // namespace plat
