// The terminal window: the grid is drawn with ANSI escapes in 24-bit colour
// on the alternate screen, keys are read in raw mode. The terminal is put
// back as it was on every way out: normal end, exit, and fatal signals; and
// while the program is stopped (SIGTSTP), taken again when it goes on.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/cp1252.h"
#include "platform/clock.h"
#include "platform/window/backends.h"
#include "platform/window/despertador.h"
#include "platform/window/teclas_terminal.h"

namespace plat {
namespace {

constexpr char kRestaura[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr int kEsperaEscape = 50;  // ms without a byte that ends an escape sequence

// What the signal handlers need, set while the raw mode is on.
termios modoOriginal;
termios modoCru;
std::atomic<bool> emModoCru{false};
std::atomic<bool> redimensionou{false};
std::atomic<bool> continuou{false};  // SIGCONT came: raw mode and the screen are due again
Despertador* despertadorDoSinal = nullptr;

void restauraTerminal() {
    if (!emModoCru.exchange(false)) return;
    [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, kRestaura, sizeof kRestaura - 1);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &modoOriginal);
}

constexpr int kSinaisFatais[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT,
                                 SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGPIPE};

void aoSinalFatal(int sinal) {
    restauraTerminal();
    std::signal(sinal, SIG_DFL);
    std::raise(sinal);
}

void aoRedimensionar(int) {
    redimensionou = true;
    if (despertadorDoSinal) despertadorDoSinal->acorda();
}

// The shell gets its terminal back as it gave it; then the program stops.
void aoSuspender(int) {
    const int erro = errno;
    restauraTerminal();
    std::signal(SIGTSTP, SIG_DFL);
    // The signal is blocked while its handler runs; the stop must come now.
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &tstp, nullptr);
    std::raise(SIGTSTP);
    // Here after SIGCONT, or at once when the stop was not allowed (a
    // process group without a shell's job control): the terminal is due back.
    std::signal(SIGTSTP, aoSuspender);
    continuou = true;
    if (despertadorDoSinal) despertadorDoSinal->acorda();
    errno = erro;
}

void aoContinuar(int) {
    continuou = true;
    if (despertadorDoSinal) despertadorDoSinal->acorda();
}

// Text for the terminal: UTF-8, with every control character made visible
// as '?', so that no cell can send the terminal a command.
std::string seguro(std::string_view cp1252) {
    std::string s(cp1252);
    for (char& c : s) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || (b >= 0x80 && cp1252ParaUnicode(b) < 0xA0)) c = '?';
    }
    return cp1252ParaUtf8(s);
}

std::string base64(std::string_view s) {
    static const char* const t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string r;
    std::size_t i = 0;
    for (; i + 2 < s.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(s[i])) << 16 | uint32_t(uint8_t(s[i + 1])) << 8 | uint8_t(s[i + 2]);
        for (int k = 18; k >= 0; k -= 6) r += t[(v >> k) & 63];
    }
    if (i < s.size()) {
        uint32_t v = uint32_t(uint8_t(s[i])) << 16 | (i + 1 < s.size() ? uint32_t(uint8_t(s[i + 1])) << 8 : 0);
        r += t[(v >> 18) & 63];
        r += t[(v >> 12) & 63];
        r += i + 1 < s.size() ? t[(v >> 6) & 63] : '=';
        r += '=';
    }
    return r;
}

class JanelaTerminal final : public Janela {
public:
    ~JanelaTerminal() override {
        defineFonteDeEventos(nullptr);
        despertadorDoSinal = nullptr;
        escreveTudo();
        restauraTerminal();
        std::signal(SIGWINCH, SIG_DFL);
        std::signal(SIGTSTP, SIG_DFL);
        std::signal(SIGCONT, SIG_DFL);
        for (int s : kSinaisFatais) std::signal(s, SIG_DFL);
    }

    bool abre(const Configurador& configura) {
        if (tcgetattr(STDIN_FILENO, &modoOriginal) != 0) return false;
        ConfiguracaoJanela c = configura(Tamanho{1024, 734});
        colunas_ = c.colunas;
        linhas_ = c.linhas;
        modoCru = modoOriginal;
        modoCru.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
        modoCru.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
        modoCru.c_cflag |= CS8;
        modoCru.c_cc[VMIN] = 1;
        modoCru.c_cc[VTIME] = 0;
        for (int s : kSinaisFatais) std::signal(s, aoSinalFatal);
        despertadorDoSinal = &despertador_;
        std::signal(SIGWINCH, aoRedimensionar);
        std::signal(SIGTSTP, aoSuspender);
        std::signal(SIGCONT, aoContinuar);
        titulo_ = c.titulo;
        return tomaTerminal();
    }

    // Raw mode, the alternate screen blank, the focus; the caller repaints.
    bool tomaTerminal() {
        if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &modoCru) != 0) return false;
        emModoCru = true;
        medeTerminal();
        saida_ += "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
        cursorMudou_ = true;
        titulo(titulo_);
        escreveTudo();
        Msg m;
        m.id = MSG_GANHA_FOCO;
        postaMensagem(m);
        return true;
    }

    void recolhe() override {
        // Back from a stop, in the foreground again: the terminal is ours and
        // the whole window is drawn anew (the shell wrote over it).
        if (continuou && tcgetpgrp(STDIN_FILENO) == getpgrp() && continuou.exchange(false)) {
            tomaTerminal();
            Msg m;
            m.id = MSG_PINTA;
            postaMensagem(m);
        }
        leEntrada();
        if (redimensionou.exchange(false)) {
            medeTerminal();
            saida_ += "\x1b[0m\x1b[2J";
            Msg m;
            m.id = MSG_TAMANHO;
            m.x = largura_;
            m.y = altura_;
            postaMensagem(m);
        }
        escreveTudo();
    }

    void aguarda(int timeoutMs) override {
        escreveTudo();
        // A sequence cut short waits only a little for the rest.
        if (!entrada_.empty() && (timeoutMs < 0 || timeoutMs > kEsperaEscape)) timeoutMs = kEsperaEscape;
        if (aguardaEntrada(despertador_, STDIN_FILENO, timeoutMs)) leEntrada();
        else if (!entrada_.empty()) decodifica(milissegundos() - ultimoByte_ >= kEsperaEscape);
    }

    void acorda() override { despertador_.acorda(); }

    void pinta(int coluna, int linha, std::string_view celulas, Cor texto, Cor fundo) override {
        if (linha < 0 || linha >= std::min(linhas_, altura_) || coluna >= largura_) return;
        if (coluna < 0) {
            celulas.remove_prefix(std::min<std::size_t>(celulas.size(), -coluna));
            coluna = 0;
        }
        celulas = celulas.substr(0, static_cast<std::size_t>(std::min(largura_, colunas_) - coluna));
        saida_ += "\x1b[" + std::to_string(linha + 1) + ";" + std::to_string(coluna + 1) + "H";
        saida_ += "\x1b[38;2;" + std::to_string(texto.r) + ";" + std::to_string(texto.g) + ";" +
                  std::to_string(texto.b) + "m";
        saida_ += "\x1b[48;2;" + std::to_string(fundo.r) + ";" + std::to_string(fundo.g) + ";" +
                  std::to_string(fundo.b) + "m";
        saida_ += seguro(celulas);
        cursorMudou_ = true;
    }

    void mostra() override { escreveTudo(); }

    void cursor(bool visivel, int coluna, int linha) override {
        cursorVisivel_ = visivel;
        cursorColuna_ = coluna;
        cursorLinha_ = linha;
        cursorMudou_ = true;
    }

    void titulo(std::string_view texto) override {
        saida_ += "\x1b]0;" + seguro(texto) + "\a";
        titulo_ = std::string(texto);  // last: texto may be titulo_ itself
        escreveTudo();
    }

    std::optional<std::string> leAreaTransferencia() override { return areaTransferencia_; }

    bool defineAreaTransferencia(std::string_view texto) override {
        areaTransferencia_ = std::string(texto);
        // Terminals that accept OSC 52 put it on the system clipboard too.
        saida_ += "\x1b]52;c;" + base64(cp1252ParaUtf8(texto)) + "\a";
        escreveTudo();
        return true;
    }

    void bipe() override {
        saida_ += "\a";
        escreveTudo();
    }

    bool temTeclaSobe() const override { return false; }
    const char* nome() const override { return "terminal"; }

private:
    void medeTerminal() {
        winsize w{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 && w.ws_row > 0) {
            largura_ = w.ws_col;
            altura_ = w.ws_row;
        }
    }

    void leEntrada() {
        for (;;) {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) break;
            char buf[256];
            ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // The terminal is gone: as if the user closed the window.
                if (!fechou_) {
                    fechou_ = true;
                    Msg m;
                    m.id = MSG_FECHA;
                    postaMensagem(m);
                }
                break;
            }
            entrada_.append(buf, static_cast<std::size_t>(n));
            ultimoByte_ = milissegundos();
        }
        decodifica(!entrada_.empty() && milissegundos() - ultimoByte_ >= kEsperaEscape);
    }

    void decodifica(bool tempoEsgotado) {
        for (const Msg& m : decodificaTeclas(entrada_, tempoEsgotado)) postaMensagem(m);
    }

    void escreveTudo() {
        if (cursorMudou_) {
            cursorMudou_ = false;
            if (cursorVisivel_ && cursorLinha_ < altura_ && cursorColuna_ < largura_)
                saida_ += "\x1b[" + std::to_string(cursorLinha_ + 1) + ";" + std::to_string(cursorColuna_ + 1) +
                          "H\x1b[?25h";
            else
                saida_ += "\x1b[?25l";
        }
        std::size_t feito = 0;
        while (feito < saida_.size()) {
            ssize_t n = write(STDOUT_FILENO, saida_.data() + feito, saida_.size() - feito);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                pollfd p{STDOUT_FILENO, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            if (n <= 0) break;
            feito += static_cast<std::size_t>(n);
        }
        saida_.clear();
    }

    int colunas_ = 80, linhas_ = 25;
    int largura_ = 80, altura_ = 25;  // the terminal's size in cells
    Despertador despertador_;
    std::string titulo_;
    std::string entrada_, saida_;
    long long ultimoByte_ = 0;
    bool fechou_ = false;
    bool cursorVisivel_ = false, cursorMudou_ = false;
    int cursorColuna_ = 0, cursorLinha_ = 0;
    std::optional<std::string> areaTransferencia_ = std::string();
};

}  // namespace

std::unique_ptr<Janela> criaJanelaTerminal(const Configurador& configura) {
    auto j = std::make_unique<JanelaTerminal>();
    if (!j->abre(configura)) return nullptr;
    return j;
}

}  // namespace plat
