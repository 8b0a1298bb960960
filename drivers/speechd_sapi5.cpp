// The SAPI 5 voice over speech-dispatcher, through libspeechd. Voice 1 is
// the server's Brazilian Portuguese voice (language pt-BR, nothing listed, so
// the start is quick); a higher number lists the server's voices once,
// Brazilian Portuguese first, then the rest in the server's order. The rate
// −10..10 becomes the server's −100..100. The protocol has no file output.
//
// Every libspeechd call runs on one worker thread with a time limit: a server
// that dies or stops answering makes the voice "lost" instead of hanging the
// program, and a lost voice is idle and speaks nothing more.
#include <poll.h>
#include <speech-dispatcher/libspeechd.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "drivers/sapi5_componente.h"
#include "drivers/ssip_vozes.h"
#include "platform/clock.h"
#include "platform/cp1252.h"

namespace drivers {

namespace {

constexpr int kLimiteComandoMs = 1000;
constexpr int kIntervaloPerguntaMs = 1000;
constexpr int kLimiteConexaoMs = 5000;  // an autospawned server needs time
constexpr int kLimiteListaMs = 30000;   // libspeechd: 1.5 s for 13 000 voices, far more under a sanitizer

// One thread that runs the library's calls in order. A call that overruns
// its limit leaves the thread stuck in it: the thread is then abandoned with
// its connection (neither can be freed safely).
class Executor {
public:
    Executor() : fila_(std::make_shared<Fila>()), fio_([f = fila_] { roda(*f); }) {}
    ~Executor() {
        {
            std::lock_guard<std::mutex> g(fila_->trava);
            fila_->fim = true;
            fila_->cv.notify_all();
        }
        if (preso_)
            fio_.detach();
        else
            fio_.join();
    }
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    // Runs f; false when it did not end within ms.
    bool executa(std::function<void()> f, int ms) {
        if (preso_) return false;
        auto tarefa = std::make_shared<std::packaged_task<void()>>(std::move(f));
        std::future<void> fim = tarefa->get_future();
        {
            std::lock_guard<std::mutex> g(fila_->trava);
            fila_->tarefas.push_back([tarefa] { (*tarefa)(); });
            fila_->cv.notify_all();
        }
        if (fim.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready) return true;
        preso_ = true;
        return false;
    }
    bool preso() const { return preso_; }

private:
    struct Fila {
        std::mutex trava;
        std::condition_variable cv;
        std::deque<std::function<void()>> tarefas;
        bool fim = false;
    };
    static void roda(Fila& f) {
        for (;;) {
            std::function<void()> t;
            {
                std::unique_lock<std::mutex> g(f.trava);
                f.cv.wait(g, [&] { return f.fim || !f.tarefas.empty(); });
                if (f.tarefas.empty()) return;
                t = std::move(f.tarefas.front());
                f.tarefas.pop_front();
            }
            t();
        }
    }
    std::shared_ptr<Fila> fila_;
    std::thread fio_;
    bool preso_ = false;
};

// What the library's event thread reports: messages begun and not yet ended.
struct Mensagens {
    std::mutex trava;
    std::condition_variable cv;
    std::set<size_t> pendentes;   // sent, not yet ended
    std::set<size_t> encerrados;  // ended before their send returned
    size_t descartadosAte = 0;    // ids up to this were purged
};
// The library's callbacks carry no context: the open voice is global. Never
// destroyed: a voice may still be open while the program exits.
struct Atual {
    std::mutex trava;
    std::shared_ptr<Mensagens> mensagens;
};
Atual& atual() {
    static Atual* a = new Atual;
    return *a;
}

void aoTerminar(size_t id, size_t, SPDNotificationType) {
    std::shared_ptr<Mensagens> m;
    {
        std::lock_guard<std::mutex> g(atual().trava);
        m = atual().mensagens;
    }
    if (!m) return;
    std::lock_guard<std::mutex> g(m->trava);
    if (id <= m->descartadosAte) return;
    if (m->pendentes.erase(id) == 0) m->encerrados.insert(id);
    m->cv.notify_all();
}

// A connected socket to the unix socket at that path (closed when it goes);
// invalid when nobody listens there.
class SocketUnix {
public:
    explicit SocketUnix(const char* caminho) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        if (!caminho || std::strlen(caminho) >= sizeof a.sun_path) return;
        std::strcpy(a.sun_path, caminho);
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~SocketUnix() {
        if (fd_ >= 0) ::close(fd_);
    }
    SocketUnix(const SocketUnix&) = delete;
    SocketUnix& operator=(const SocketUnix&) = delete;
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

using Voz = VozSsip;

// The server's voices, read over a connection of our own: libspeechd takes
// about 1.5 s to gather the 13 000 lines of the espeak-ng module (its reply
// grows by copying), the protocol itself about 0.15 s. False when the server
// does not answer within limiteMs.
bool listaPeloProtocolo(const char* caminho, int limiteMs, std::vector<Voz>& vozes) {
    const SocketUnix s(caminho);
    const int fd = s.fd();
    if (fd < 0) return false;
    const std::string pedido = "SET SELF CLIENT_NAME tevila:tevila:vozes\r\nLIST SYNTHESIS_VOICES\r\nQUIT\r\n";
    if (::send(fd, pedido.data(), pedido.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(pedido.size())) return false;
    const long long fim = plat::milissegundos() + limiteMs;
    LeitorVozesSsip leitor;
    char buf[65536];
    for (;;) {
        const long long agora = plat::milissegundos();
        if (agora >= fim) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(fim - agora)) <= 0) return false;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        switch (leitor.alimenta(std::string_view(buf, static_cast<std::size_t>(n)))) {
            case LeitorVozesSsip::Estado::Lendo: break;
            case LeitorVozesSsip::Estado::Erro: return false;
            case LeitorVozesSsip::Estado::Pronto:
                vozes = leitor.vozes();
                return true;
        }
    }
}

bool ehPortuguesDoBrasil(const std::string& lingua) {
    std::string l = lingua;
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
    return l == "pt-br";
}

class VozSpeechd final : public VozSapi5 {
public:
    VozSpeechd() : mensagens_(std::make_shared<Mensagens>()) {}
    ~VozSpeechd() override {
        {
            std::lock_guard<std::mutex> g(atual().trava);
            if (atual().mensagens == mensagens_) atual().mensagens.reset();
        }
        if (!conexao_ || exec_.preso()) return;  // a stuck connection is left alone
        SPDConnection* c = conexao_;
        exec_.executa([c] { spd_close(c); }, kLimiteComandoMs);
    }

    bool conecta() {
        // A write to a server that died must fail, not end the program.
        struct sigaction sa {};
        if (sigaction(SIGPIPE, nullptr, &sa) == 0 && sa.sa_handler == SIG_DFL) std::signal(SIGPIPE, SIG_IGN);
        // An address given in the environment is a server someone started
        // on purpose: it is not spawned again when it is gone.
        const int autospawn = std::getenv("SPEECHD_ADDRESS") ? 0 : 1;
        auto resultado = std::make_shared<SPDConnection*>(nullptr);
        auto socket = std::make_shared<std::string>();
        const bool ok = exec_.executa(
            [resultado, socket, autospawn] {
                char* erro = nullptr;
                // The address is ours to free: the library loses the one it
                // makes itself when the connection fails.
                SPDConnectionAddress* endereco = spd_get_default_address(&erro);
                std::free(erro);
                erro = nullptr;
                if (!endereco) return;
                // Without spawning, a socket nobody listens on is answered
                // here: the library's own failed attempt loses memory.
                if (endereco->method == SPD_METHOD_UNIX_SOCKET && endereco->unix_socket_name)
                    *socket = endereco->unix_socket_name;
                if (!autospawn && endereco->method == SPD_METHOD_UNIX_SOCKET &&
                    SocketUnix(endereco->unix_socket_name).fd() < 0) {
                    SPDConnectionAddress__free(endereco);
                    return;
                }
                *resultado = spd_open2("tevila", "main", nullptr, SPD_MODE_THREADED, endereco, autospawn, &erro);
                SPDConnectionAddress__free(endereco);
                std::free(erro);
                if (!*resultado) return;
                SPDConnection* c = *resultado;
                c->callback_end = aoTerminar;
                c->callback_cancel = aoTerminar;
                spd_set_notification_on(c, SPD_END);
                spd_set_notification_on(c, SPD_CANCEL);
                spd_set_data_mode(c, SPD_DATA_TEXT);
                spd_set_language(c, "pt-BR");
            },
            kLimiteConexaoMs);
        if (!ok || !*resultado) return false;
        conexao_ = *resultado;
        socket_ = *socket;
        std::lock_guard<std::mutex> g(atual().trava);
        atual().mensagens = mensagens_;
        return true;
    }

    int32_t contaVozes(int32_t bastam) override {
        if (bastam <= 1) {
            // Voice 1 needs no list: there is one when the server has an
            // output module.
            int modulos = 0;
            comando([&modulos](SPDConnection* c) {
                char** m = spd_list_modules(c);
                for (char** p = m; p && *p; ++p) ++modulos, std::free(*p);
                std::free(m);
                return 0;
            });
            return modulos > 0 ? 1 : 0;
        }
        return static_cast<int32_t>(lista().size());
    }

    bool escolheVoz(int32_t indice) override {
        if (indice == 0) return comando([](SPDConnection* c) { return spd_set_language(c, "pt-BR"); }) == 0;
        const auto& v = lista();
        if (indice < 0 || static_cast<std::size_t>(indice) >= v.size()) return false;
        const Voz voz = v[static_cast<std::size_t>(indice)];
        return comando([voz](SPDConnection* c) {
                   spd_set_language(c, voz.lingua.c_str());
                   return spd_set_synthesis_voice(c, voz.nome.c_str());
               }) == 0;
    }

    bool velocidade(int32_t rate) override {
        if (rate < -10 || rate > 10) return false;
        return comando([rate](SPDConnection* c) { return spd_set_voice_rate(c, rate * 10); }) == 0;
    }

    bool abreArquivo(std::string_view) override { return false; }

    bool fala(std::string_view texto) override {
        const std::string utf8 = plat::cp1252ParaUtf8(texto);
        // A blank text is silence, at once. It is not sent: an empty text
        // fails, and the next call on the connection then never returns.
        if (utf8.find_first_not_of(" \t\r\n") == std::string::npos) return true;
        const int id = comando([utf8](SPDConnection* c) { return spd_say(c, SPD_MESSAGE, utf8.c_str()); });
        if (id <= 0) return false;
        std::lock_guard<std::mutex> g(mensagens_->trava);
        const auto n = static_cast<size_t>(id);
        if (mensagens_->encerrados.erase(n) == 0) mensagens_->pendentes.insert(n);
        ultimoId_ = std::max(ultimoId_, n);
        return true;
    }

    bool purga() override {
        const bool ok = comando([](SPDConnection* c) { return spd_cancel(c); }) == 0;
        std::lock_guard<std::mutex> g(mensagens_->trava);
        mensagens_->descartadosAte = ultimoId_;
        mensagens_->pendentes.clear();
        mensagens_->encerrados.clear();
        return ok;
    }

    bool esperaOciosa(int ms) override {
        if (perdida()) return true;
        {
            std::unique_lock<std::mutex> g(mensagens_->trava);
            if (mensagens_->cv.wait_for(g, std::chrono::milliseconds(ms),
                                        [this] { return mensagens_->pendentes.empty(); }))
                return true;
        }
        // Still speaking: once a second, make sure the server still answers.
        // A killed server does not always close the socket (a process it
        // started may hold the other end), so the end of the socket alone
        // is not enough.
        const long long agora = plat::milissegundos();
        if (agora - ultimaPergunta_ >= kIntervaloPerguntaMs) {
            ultimaPergunta_ = agora;
            const int r = comando([](SPDConnection* c) {
                char* m = spd_get_output_module(c);
                const int ok = m ? 0 : -1;
                std::free(m);
                return ok;
            });
            if (r != 0) perdida_ = true;
        }
        return perdida();
    }

    bool perdida() override {
        if (!perdida_ && (exec_.preso() || !vivo())) perdida_ = true;
        return perdida_;
    }

private:
    // The server closed its end of the socket: it died.
    bool vivo() const {
        pollfd p{conexao_->socket, POLLRDHUP, 0};
        return ::poll(&p, 1, 0) == 0 || !(p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
    }

    // Runs one library call; -1 when the voice is lost or the call overran.
    int comando(std::function<int(SPDConnection*)> f, int ms = kLimiteComandoMs) {
        if (perdida()) return -1;
        auto r = std::make_shared<int>(-1);
        SPDConnection* c = conexao_;
        if (!exec_.executa([r, c, f = std::move(f)] { *r = f(c); }, ms)) {
            perdida_ = true;
            return -1;
        }
        return *r;
    }

    const std::vector<Voz>& lista() {
        if (listada_) return vozes_;
        listada_ = true;
        auto v = std::make_shared<std::vector<Voz>>();
        if (!socket_.empty() && !listaPeloProtocolo(socket_.c_str(), kLimiteConexaoMs, *v)) v->clear();
        if (v->empty())
            comando(
            [v](SPDConnection* c) {
                SPDVoice** lista = spd_list_synthesis_voices(c);
                for (SPDVoice** p = lista; p && *p; ++p)
                    v->push_back({(*p)->name ? (*p)->name : "", (*p)->language ? (*p)->language : ""});
                free_spd_voices(lista);
                return 0;
            },
            kLimiteListaMs);
        std::stable_partition(v->begin(), v->end(), [](const Voz& x) { return ehPortuguesDoBrasil(x.lingua); });
        vozes_ = *v;
        return vozes_;
    }

    Executor exec_;
    SPDConnection* conexao_ = nullptr;
    std::shared_ptr<Mensagens> mensagens_;
    size_t ultimoId_ = 0;
    long long ultimaPergunta_ = 0;
    bool perdida_ = false;
    bool listada_ = false;
    std::vector<Voz> vozes_;
    std::string socket_;  // the server's unix socket, when it has one
};

}  // namespace

std::unique_ptr<VozSapi5> criaVozSpeechd() {
    auto v = std::make_unique<VozSpeechd>();
    if (!v->conecta()) return nullptr;
    return v;
}

}  // namespace drivers
