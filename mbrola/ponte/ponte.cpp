// The bridge to the mbrola program: the 23 entry points of an MBROLA
// library over "mbrola [-e] DATABASE - -" run as a child process, without a
// shell. Phoneme lines go to its standard input, raw 16-bit little-endian
// samples come back from its standard output; a flush is the line "#",
// which makes it synthesize everything queued; SIGUSR1 makes it drop
// pending input. No call waits for ever: a read after a flush waits a
// bounded time for the samples to start and then for each further piece.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "mbrola/abi.h"

extern char** environ;

namespace {

// How long a read after a flush waits for the first samples, and then for
// each further piece before it takes the synthesis as done.
constexpr int kEsperaInicio = 3000;
constexpr int kEsperaPedaco = 150;
// The program may make a sentence this much shorter than its phonemes ask
// (durations kept to whole pitch periods).
constexpr double kFolgaMs = 10;
// How long a write waits for a child that neither reads nor answers.
constexpr int kEsperaEscrita = 5000;
// A child that fails at once (a database it cannot read) shows it this fast.
constexpr int kEsperaPartida = 100;
// How long a reset waits for the child to take in what it was sent.
constexpr int kEsperaConsumo = 500;
// Exit statuses of the program.
constexpr int kDifoneDesconhecido = 193;
constexpr int kErroSintaxe = 254;
constexpr int kArquivoAusente = 216;

struct Ponte {
    pid_t filho = -1;
    int entrada = -1;  // its standard input (a socket: a write to a dead child gives EPIPE, no signal)
    int saida = -1;    // its standard output
    std::string banco;
    std::string recebido;  // bytes read and not yet handed out
    bool semErro = false;
    bool pendente = false;    // lines written since the last flush or reset
    bool aguardando = false;  // a flush was sent and its samples are coming
    bool chegouAlgo = false;  // something arrived since that flush
    double msPendentes = 0;   // phoneme durations written since the last flush
    double amostrasFaltam = 0;  // of the flush's sound: the durations less what arrived
    int erro = 0;
    std::string textoErro;
    int frequencia = 16000;
    float volume = 1.0f;
};
Ponte p;

long long agoraMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void defineErro(int codigo, std::string texto) {
    p.erro = codigo;
    p.textoErro = std::move(texto);
}

void fecha(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Waits for the child to end, at most ms, then kills it; always reaped.
// The exit status, or -1 when it did not end by itself.
int aguardaFim(int ms) {
    const long long limite = agoraMs() + ms;
    int status = 0;
    for (;;) {
        pid_t r = ::waitpid(p.filho, &status, WNOHANG);
        if (r == p.filho) break;
        if (r < 0 && errno != EINTR) return -1;
        if (agoraMs() >= limite) {
            ::kill(p.filho, SIGKILL);
            while (::waitpid(p.filho, &status, 0) < 0 && errno == EINTR) {}
            return -1;
        }
        ::usleep(2000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The child's end: why it ended becomes the error. Without espera, only a
// child that has already ended is taken.
void recolhe(bool espera) {
    if (p.filho < 0) return;
    int status = 0;
    if (!espera) {
        pid_t r = ::waitpid(p.filho, &status, WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR)) return;
        status = r == p.filho && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        status = aguardaFim(1000);
    }
    p.filho = -1;
    fecha(p.entrada);
    fecha(p.saida);
    p.aguardando = false;
    switch (status) {
        case 0: break;
        case -1: defineErro(-1, "o programa mbrola terminou"); break;
        case kDifoneDesconhecido: defineErro(kDifoneDesconhecido, "difone desconhecido"); break;
        case kErroSintaxe: defineErro(kErroSintaxe, "erro de sintaxe na entrada"); break;
        case kArquivoAusente: defineErro(kArquivoAusente, "arquivo ausente"); break;
        default: defineErro(status, "o programa mbrola falhou"); break;
    }
}

// Ends the child: end of input and of its output (what it would still
// write goes nowhere), a short grace, then SIGKILL.
void encerra() {
    if (p.filho < 0) return;
    fecha(p.entrada);
    fecha(p.saida);
    aguardaFim(1000);
    p.filho = -1;
    p.recebido.clear();
    p.aguardando = p.pendente = false;
}

// Reads what the child has written, waiting at most ms; false when its
// output has ended (it exited).
bool recebe(int ms) {
    if (p.saida < 0) return false;
    pollfd f{p.saida, POLLIN, 0};
    int r = ::poll(&f, 1, ms);
    if (r <= 0) return true;
    char buf[65536];
    ssize_t n = ::read(p.saida, buf, sizeof buf);
    if (n > 0) {
        p.recebido.append(buf, static_cast<std::size_t>(n));
        p.chegouAlgo = true;
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    recolhe(true);
    return false;
}

// Everything already readable, without waiting.
void recebeTudo() {
    while (p.saida >= 0) {
        pollfd f{p.saida, POLLIN, 0};
        if (::poll(&f, 1, 0) <= 0) return;
        std::size_t antes = p.recebido.size();
        if (!recebe(0) || p.recebido.size() == antes) return;
    }
}

// Waits, a bounded time, until the child has read everything sent to it.
void esperaConsumo() {
    const long long limite = agoraMs() + kEsperaConsumo;
    int naFila = 0;
    while (p.entrada >= 0 && ::ioctl(p.entrada, TIOCOUTQ, &naFila) == 0 && naFila > 0 &&
           agoraMs() < limite)
        ::usleep(1000);
}

bool inicia() {
    encerra();
    int entrada[2], saida[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, entrada) != 0) return false;
    if (::pipe2(saida, O_CLOEXEC) != 0) {
        ::close(entrada[0]);
        ::close(entrada[1]);
        return false;
    }
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, entrada[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&acoes, saida[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string banco = p.banco;
    char programa[] = "mbrola", e[] = "-e", traco1[] = "-", traco2[] = "-";
    char* args[6];
    int n = 0;
    args[n++] = programa;
    if (p.semErro) args[n++] = e;
    args[n++] = banco.data();
    args[n++] = traco1;
    args[n++] = traco2;
    args[n] = nullptr;
    // The child starts with default signal handling whatever ours is.
    posix_spawnattr_t atributos;
    posix_spawnattr_init(&atributos);
    sigset_t padrao, vazio;
    sigemptyset(&padrao);
    sigaddset(&padrao, SIGPIPE);
    sigaddset(&padrao, SIGUSR1);
    sigemptyset(&vazio);
    posix_spawnattr_setsigdefault(&atributos, &padrao);
    posix_spawnattr_setsigmask(&atributos, &vazio);
    posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t filho;
    int r = ::posix_spawnp(&filho, programa, &acoes, &atributos, args, environ);
    posix_spawn_file_actions_destroy(&acoes);
    posix_spawnattr_destroy(&atributos);
    ::close(entrada[1]);
    ::close(saida[1]);
    if (r != 0) {
        ::close(entrada[0]);
        ::close(saida[0]);
        defineErro(-1, std::string("mbrola: ") + std::strerror(r));
        return false;
    }
    p.filho = filho;
    p.entrada = entrada[0];
    p.saida = saida[0];
    p.recebido.clear();
    p.pendente = p.aguardando = false;
    return true;
}

// Sends bytes to the child, taking in its output meanwhile so that neither
// side can block the other for ever.
bool envia(std::string_view dados) {
    if (p.filho < 0 && !inicia()) return false;
    long long limite = agoraMs() + kEsperaEscrita;
    while (!dados.empty()) {
        if (p.entrada < 0) return false;
        pollfd f[2] = {{p.entrada, POLLOUT, 0}, {p.saida, POLLIN, 0}};
        int r = ::poll(f, 2, std::max<long long>(0, limite - agoraMs()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            defineErro(-1, "o programa mbrola parou de ler");
            return false;
        }
        if (f[1].revents) {
            if (!recebe(0)) return false;
            limite = agoraMs() + kEsperaEscrita;
        }
        if (f[0].revents & (POLLERR | POLLHUP)) {
            recolhe(true);
            return false;
        }
        if (f[0].revents & POLLOUT) {
            ssize_t n = ::send(p.entrada, dados.data(), dados.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n < 0) {
                recolhe(true);
                return false;
            }
            dados.remove_prefix(static_cast<std::size_t>(n));
            limite = agoraMs() + kEsperaEscrita;
        }
    }
    return true;
}

int copiaTexto(std::string_view texto, char* destino, int tamanho) {
    if (!destino || tamanho <= 0) return 0;
    std::size_t n = std::min(texto.size(), static_cast<std::size_t>(tamanho - 1));
    std::memcpy(destino, texto.data(), n);
    destino[n] = '\0';
    return static_cast<int>(n);
}

// A library unloaded, or a program ending, without close_MBR leaves no
// child behind.
__attribute__((destructor)) void aoDescarregar() { encerra(); }

}  // namespace

extern "C" {

int init_MBR(const char* banco) {
    encerra();
    p.erro = 0;
    p.textoErro.clear();
    p.banco = banco ? banco : "";
    if (p.banco.empty() || ::access(p.banco.c_str(), R_OK) != 0) {
        defineErro(kArquivoAusente, "arquivo ausente");
        return -1;
    }
    if (!inicia()) return -1;
    // A database the program cannot use ends it at once.
    if (!recebe(kEsperaPartida) || p.filho < 0) {
        encerra();
        return -1;
    }
    return 0;
}

int init_rename_MBR(const char* banco, const char*, const char*) { return init_MBR(banco); }

// The duration in ms a phoneme line asks for ("NAME MS [POS HZ]..."); 0 for
// comments, flushes and what is not a phoneme line.
double duracaoDaLinha(std::string_view linha) {
    const std::size_t nome = linha.find_first_not_of(" \t");
    if (nome == std::string_view::npos || linha[nome] == ';' || linha[nome] == '#') return 0;
    const std::size_t fimNome = linha.find_first_of(" \t", nome);
    if (fimNome == std::string_view::npos) return 0;
    const std::string resto(linha.substr(fimNome));
    char* fim = nullptr;
    const double ms = std::strtod(resto.c_str(), &fim);
    return fim != resto.c_str() && ms > 0 && ms < 600000 ? ms : 0;
}

int write_MBR(const char* linhas) {
    // The program reads lines ending in LF.
    std::string t;
    for (const char* c = linhas ? linhas : ""; *c; ++c)
        if (*c != '\r') t += *c;
    if (!t.empty() && t.back() != '\n') t += '\n';
    if (t.empty()) return 0;
    if (!envia(t)) return -1;
    for (std::size_t de = 0, ate; de < t.size(); de = ate + 1) {
        ate = t.find('\n', de);
        p.msPendentes += duracaoDaLinha(std::string_view(t).substr(de, ate - de));
    }
    p.pendente = true;
    return 0;
}

int flush_MBR(void) {
    if (!envia("#\n")) return -1;
    // The program's sound lasts about as long as the phonemes asked: until
    // most of it has come, a slow program (a busy machine) is waited for
    // as long as for the first samples, so a sentence's end is not lost.
    p.amostrasFaltam = (p.msPendentes - kFolgaMs) * p.frequencia / 1000.0;
    p.msPendentes = 0;
    p.pendente = false;
    p.aguardando = true;
    p.chegouAlgo = false;
    return 0;
}

int read_MBR(short* amostras, int quantas) {
    if (!amostras || quantas <= 0) return 0;
    recebeTudo();
    if (p.recebido.size() < 2 && p.aguardando) {
        const bool quaseTudo = p.chegouAlgo && p.amostrasFaltam <= 0;
        const long long limite = agoraMs() + (quaseTudo ? kEsperaPedaco : kEsperaInicio);
        while (p.recebido.size() < 2 && p.saida >= 0) {
            const long long resta = limite - agoraMs();
            if (resta <= 0) break;
            if (!recebe(static_cast<int>(resta))) break;
        }
        if (p.recebido.size() < 2) p.aguardando = false;
    }
    std::size_t n = std::min(p.recebido.size() / 2, static_cast<std::size_t>(quantas));
    for (std::size_t i = 0; i < n; ++i) {
        const auto b0 = static_cast<unsigned char>(p.recebido[2 * i]);
        const auto b1 = static_cast<unsigned char>(p.recebido[2 * i + 1]);
        amostras[i] = static_cast<short>(static_cast<uint16_t>(b0 | b1 << 8));
    }
    p.recebido.erase(0, 2 * n);
    p.amostrasFaltam -= double(n);
    return static_cast<int>(n);
}

int readtype_MBR(void* amostras, int quantas, int formato) {
    return formato == MBR_LIN16 ? read_MBR(static_cast<short*>(amostras), quantas) : 0;
}

void close_MBR(void) { encerra(); }

int reset_MBR(void) {
    p.erro = 0;
    p.textoErro.clear();
    if (p.filho >= 0) recolhe(false);
    if (p.filho < 0) {
        // It ended (a line it could not read): start it again.
        if (p.banco.empty() || !inicia()) return -1;
        return 0;
    }
    // Only held input needs the signal: a program that just started may
    // not yet be listening for it. The program must have taken in what was
    // sent, or it would keep what arrives after the signal.
    if (p.pendente) {
        esperaConsumo();
        ::kill(p.filho, SIGUSR1);
    }
    p.pendente = p.aguardando = false;
    p.msPendentes = p.amostrasFaltam = 0;
    recebeTudo();
    p.recebido.clear();
    return 0;
}

int lastError_MBR(void) {
    if (p.filho >= 0) recolhe(false);
    return p.erro;
}
int lastErrorStr_MBR(char* texto, int tamanho) { return copiaTexto(p.textoErro, texto, tamanho); }
void setNoError_MBR(int semErro) {
    const bool novo = semErro != 0;
    if (novo == p.semErro) return;
    p.semErro = novo;
    // The program takes it as an option: a running one starts again with it.
    if (p.filho >= 0) inicia();
}
int getNoError_MBR(void) { return p.semErro ? 1 : 0; }
void setFreq_MBR(int hertz) { p.frequencia = hertz; }
int getFreq_MBR(void) { return p.frequencia; }
void setVolumeRatio_MBR(float razao) { p.volume = razao; }
float getVolumeRatio_MBR(void) { return p.volume; }
int getVersion_MBR(char* texto, int tamanho) { return copiaTexto("ponte para o programa mbrola", texto, tamanho); }
int getDatabaseInfo_MBR(char* texto, int tamanho, int) { return copiaTexto(p.banco, texto, tamanho); }
void setParser_MBR(MbrParser*) {}
MbrPhone* init_Phone(const char*, float) { return nullptr; }
void reset_Phone(MbrPhone*) {}
void close_Phone(MbrPhone*) {}
void appendf0_Phone(MbrPhone*, float, float) {}

}  // extern "C"
