// The headless window: the picture lives in memory, completed lines go to
// standard output, keys come from standard input one at a time, and only
// while the program waits for a key, so that piped input does not cut
// speech short. End of input is the user closing the window.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

#include "platform/cp1252.h"
#include "platform/window/backends.h"
#include "platform/window/despertador.h"
#include "platform/window/entrada_utf8.h"

namespace plat {
namespace {

// Input that tests inject or that standard input delivered, not yet
// turned into keys. Shared with the injection functions.
struct Entrada {
    std::mutex trava;
    std::string bytes;
    bool fim = false;
    bool usaPadrao = true;
};
Entrada& entrada() {
    static Entrada* e = [] {
        auto* n = new Entrada;
        // Test programs run with their standard input closed: reading it
        // would close the window at the first key read.
        const char* v = std::getenv("TEVILA_STDIN");
        n->usaPadrao = !(v && std::string_view(v) == "off");
        return n;
    }();
    return *e;
}

class JanelaHeadless;
JanelaHeadless* atual = nullptr;

class JanelaHeadless final : public Janela {
public:
    explicit JanelaHeadless(const ConfiguracaoJanela& c)
        : configuracao_(c), colunas_(c.colunas), linhas_(c.linhas),
          pintura_(static_cast<std::size_t>(c.colunas * c.linhas)) {
        atual = this;
        Msg m;
        m.id = MSG_GANHA_FOCO;
        postaMensagem(m);
    }
    ~JanelaHeadless() override {
        defineFonteDeEventos(nullptr);
        atual = nullptr;
    }

    void recolhe() override {}

    void aguarda(int timeoutMs) override {
        if (cursorVisivel_ && entregaTecla()) return;
        bool padrao;
        {
            std::lock_guard<std::mutex> g(entrada().trava);
            padrao = entrada().usaPadrao && !entrada().fim;
        }
        bool le = cursorVisivel_ && padrao;
        if (aguardaEntrada(despertador_, le ? STDIN_FILENO : -1, timeoutMs) && le) {
            char buf[256];
            ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
            std::lock_guard<std::mutex> g(entrada().trava);
            if (n <= 0) entrada().fim = true;
            else entrada().bytes.append(buf, static_cast<std::size_t>(n));
        }
        if (cursorVisivel_) entregaTecla();
    }

    void acorda() override { despertador_.acorda(); }

    void pinta(int coluna, int linha, std::string_view celulas, Cor texto, Cor fundo) override {
        if (linha < 0 || linha >= linhas_) return;
        for (std::size_t i = 0; i < celulas.size(); ++i) {
            int c = coluna + static_cast<int>(i);
            if (c < 0 || c >= colunas_) continue;
            pintura_[static_cast<std::size_t>(linha * colunas_ + c)] = {celulas[i], texto, fundo};
            ++pintadas_;
        }
    }

    void cursor(bool visivel, int, int) override {
        cursorVisivel_ = visivel;
        if (visivel) despertador_.acorda();
    }
    void titulo(std::string_view) override {}
    std::optional<std::string> leAreaTransferencia() override { return areaTransferencia_; }
    bool defineAreaTransferencia(std::string_view texto) override {
        areaTransferencia_ = std::string(texto);
        return true;
    }
    void bipe() override {}
    void linhaConcluida(std::string_view texto) override {
        std::string s = cp1252ParaUtf8(texto);
        s += '\n';
        std::fwrite(s.data(), 1, s.size(), stdout);
        std::fflush(stdout);
    }
    bool temTeclaSobe() const override {
        // Key-ups only come from tests, which post them as messages.
        std::lock_guard<std::mutex> g(entrada().trava);
        return !entrada().usaPadrao;
    }
    const char* nome() const override { return "headless"; }

    const std::vector<CelulaPintada>& pintura() const { return pintura_; }
    long long pintadas() const { return pintadas_; }
    const ConfiguracaoJanela& configuracao() const { return configuracao_; }

private:
    // Turns the next complete key of the input into a message. True when a
    // message was posted (a key, or the close at the end of input).
    bool entregaTecla() {
        Entrada& e = entrada();
        std::unique_lock<std::mutex> g(e.trava);
        while (!e.bytes.empty()) {
            unsigned char c;
            std::size_t n = proximoCaractere(e.bytes, e.fim, c);
            if (n == 0) return false;  // wait for the rest of the character
            e.bytes.erase(0, n);
            bool depoisDeCr = ultimoCr_;
            ultimoCr_ = c == '\r';
            if (c == '\n' && depoisDeCr) continue;  // CR LF is one Enter
            if (c == '\n') c = '\r';
            g.unlock();
            Msg m;
            m.id = MSG_CARACTERE;
            m.tecla = c;
            postaMensagem(m);
            return true;
        }
        if (e.fim && !fechou_) {
            fechou_ = true;
            g.unlock();
            Msg m;
            m.id = MSG_FECHA;
            postaMensagem(m);
            return true;
        }
        return false;
    }

    ConfiguracaoJanela configuracao_;
    int colunas_, linhas_;
    std::vector<CelulaPintada> pintura_;
    long long pintadas_ = 0;
    Despertador despertador_;
    bool cursorVisivel_ = false;
    bool ultimoCr_ = false;
    bool fechou_ = false;
    std::optional<std::string> areaTransferencia_ = std::string();
};

}  // namespace

std::unique_ptr<Janela> criaJanelaHeadless(const Configurador& configura) {
    // The work area of a small laptop screen, which gives the default font.
    ConfiguracaoJanela c = configura(Tamanho{1024, 734});
    return std::make_unique<JanelaHeadless>(c);
}

const std::vector<CelulaPintada>* pinturaHeadless() { return atual ? &atual->pintura() : nullptr; }
long long celulasPintadasHeadless() { return atual ? atual->pintadas() : 0; }
const ConfiguracaoJanela* configuracaoHeadless() { return atual ? &atual->configuracao() : nullptr; }

void usaEntradaPadraoHeadless(bool usa) {
    std::lock_guard<std::mutex> g(entrada().trava);
    entrada().usaPadrao = usa;
}

void injetaEntradaHeadless(std::string_view bytes, bool fim) {
    {
        std::lock_guard<std::mutex> g(entrada().trava);
        entrada().bytes.append(bytes);
        if (fim) entrada().fim = true;
    }
    if (atual) atual->acorda();
}

}  // namespace plat
