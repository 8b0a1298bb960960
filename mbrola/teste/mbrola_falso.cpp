// A stand-in for the mbrola program, for the bridge's tests. It follows the
// measured protocol of "mbrola [-e] DATABASE - -": .pho lines on standard
// input, raw 16-bit samples on standard output (16 per millisecond, values
// 1..1000); phonemes without pitch targets are held until a target, a "#"
// or the end of input; "#" also adds 320 zero samples and flushes; SIGUSR1
// drops pending input. Exit 216 for a database that cannot be opened, 254
// for a line it cannot read. The environment:
//   TEVILA_MBROLA_FALSO_PID=F    appends its process id to file F
//   TEVILA_MBROLA_FALSO_MUDO=1   reads everything and never answers
//   TEVILA_MBROLA_FALSO_PAUSA=MS waits MS milliseconds before answering a "#", as a busy machine may
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t descarta = 0;
long gerada = 0;
long retidas = 0;  // samples of the phonemes held
bool mudo = false;
long pausaMs = 0;

void aoSinal(int) { descarta = 1; }

void escreve(const std::vector<short>& a) {
    const char* p = reinterpret_cast<const char*>(a.data());
    std::size_t resta = a.size() * sizeof(short);
    while (resta > 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, resta);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::exit(1);
        p += n;
        resta -= static_cast<std::size_t>(n);
    }
}

void sintetizaRetidas(long silencio) {
    std::vector<short> a;
    a.reserve(static_cast<std::size_t>(retidas + silencio));
    for (long i = 0; i < retidas; ++i) a.push_back(static_cast<short>(1 + gerada++ % 1000));
    a.insert(a.end(), static_cast<std::size_t>(silencio), 0);
    retidas = 0;
    if (!mudo) escreve(a);
}

void linha(const std::string& l) {
    std::istringstream s(l);
    std::string nome;
    if (!(s >> nome) || nome[0] == ';') return;
    if (nome == "#") {
        if (pausaMs > 0) ::usleep(static_cast<useconds_t>(pausaMs * 1000));
        sintetizaRetidas(320);
        return;
    }
    double duracao;
    if (!(s >> duracao) || duracao < 0) std::exit(254);
    std::vector<double> pares;
    for (std::string t; s >> t;) {
        char* fim = nullptr;
        pares.push_back(std::strtod(t.c_str(), &fim));
        if (*fim) std::exit(254);
    }
    if (pares.size() % 2) std::exit(254);
    retidas += static_cast<long>(duracao * 16);
    if (!pares.empty()) sintetizaRetidas(0);
}

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "-e") == 0) ++i;
    if (argc - i != 3 || std::strcmp(argv[i + 1], "-") || std::strcmp(argv[i + 2], "-")) return 1;
    if (std::FILE* f = std::fopen(argv[i], "rb"))
        std::fclose(f);
    else
        return 216;
    if (const char* p = std::getenv("TEVILA_MBROLA_FALSO_PID")) {
        if (std::FILE* f = std::fopen(p, "a")) {
            std::fprintf(f, "%d\n", static_cast<int>(::getpid()));
            std::fclose(f);
        }
    }
    mudo = std::getenv("TEVILA_MBROLA_FALSO_MUDO") != nullptr;
    if (const char* p = std::getenv("TEVILA_MBROLA_FALSO_PAUSA")) pausaMs = std::atol(p);
    struct sigaction sa {};
    sa.sa_handler = aoSinal;  // no SA_RESTART: a read in progress is cut short
    sigaction(SIGUSR1, &sa, nullptr);

    std::string pendente;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (descarta) {
            descarta = 0;
            pendente.clear();
            retidas = 0;
            if (n < 0) continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pendente.append(buf, static_cast<std::size_t>(n));
        for (std::size_t fim; (fim = pendente.find('\n')) != std::string::npos;) {
            linha(pendente.substr(0, fim));
            pendente.erase(0, fim + 1);
        }
    }
    if (!pendente.empty()) linha(pendente);
    sintetizaRetidas(0);
    return 0;
}
