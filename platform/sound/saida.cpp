// The device layer itself: sessions, block headers, the choice of backend
// and the fallback to silence, and the looping sound.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/messages.h"
#include "platform/sound/interno.h"

namespace plat {
namespace som {

// One lock covers the open sessions, their queues, the block flags and the counters, and the SDL
// callback takes it too. It is not recursive, so proximoTrecho and devolveFila expect it held and
// do not take it.
std::mutex& trava() {
    // Never destroyed: a sound thread may still run while the program exits.
    static std::mutex* t = new std::mutex;
    return *t;
}

namespace {

void conclui(SaidaSom& s, CabecalhoSom* c) {
    // CAB_PREPARADO survives, so a finished block can be written again without another
    // preparaCabecalho. A looping session gets the flags but no message.
    c->estado = (c->estado & ~uint32_t{CAB_NA_FILA}) | CAB_CONCLUIDO;
    if (s.laco) return;
    Msg m;
    m.id = MSG_SOM_CONCLUIDO;
    m.dispositivo = &s;
    m.cabecalho = c;
    postaMensagem(m);
}

}  // namespace

// Hands out at most maximo bytes of the front block, without crossing into the next. A block of
// 1000 bytes read 400 at a time gives 400, 400 and 200; the third call resets posicao and
// completes it. A looping block stays at the front and starts over. A block of no bytes completes
// with an empty span, so an empty result does not prove that the queue is empty.
std::span<const uint8_t> proximoTrecho(SaidaSom& s, std::size_t maximo) {
    if (s.fila.empty()) return {};
    CabecalhoSom* c = s.fila.front();
    std::size_t n = std::min<std::size_t>(c->tamanho - s.posicao, maximo);
    std::span<const uint8_t> trecho(c->dados + s.posicao, n);
    s.posicao += n;
    if (s.posicao >= c->tamanho) {
        s.posicao = 0;
        if (!s.laco) {
            s.fila.pop_front();
            conclui(s, c);
        }
    }
    return trecho;
}

// Completes the blocks without playing them, looping ones too, so that their flags no longer say
// queued and the session can close.
void devolveFila(SaidaSom& s) {
    while (!s.fila.empty()) {
        CabecalhoSom* c = s.fila.front();
        s.fila.pop_front();
        conclui(s, c);
    }
    s.posicao = 0;
}

}  // namespace som

namespace {

struct Estado {
    std::vector<std::unique_ptr<SaidaSom>> abertas;
    std::unique_ptr<som::Saida> saida;
    ContagemSom contagem;
    bool avisou = false;
};

// Never destroyed, like the lock: sessions may outlive static destruction.
Estado& estado() {
    static Estado* e = new Estado;
    return *e;
}

std::unique_ptr<som::Saida> criaSaida(std::string_view esp) {
    if (esp == "sdl") return som::criaSaidaSdl();
    if (esp == "null") return som::criaSaidaNula(false, {});
    if (esp == "null:realtime") return som::criaSaidaNula(true, {});
    if (esp.starts_with("file:") && esp.size() > 5)
        return som::criaSaidaNula(false, std::string(esp.substr(5)));
    return nullptr;
}

// Under trava.
som::Saida& saidaAtual(Estado& e) {
    if (!e.saida) {
        const char* env = std::getenv("TEVILA_AUDIO");
        std::string_view esp = env && *env ? env : "sdl";
        e.saida = criaSaida(esp);
        if (!e.saida) {
            // env cannot be null here: unset or empty means sdl, which criaSaida knows.
            std::fprintf(stderr, "tevila: TEVILA_AUDIO=%s desconhecido; usando sdl\n", env);
            e.saida = som::criaSaidaSdl();
        }
    }
    return *e.saida;
}

// Under trava.
bool valida(const Estado& e, const SaidaSom* s) {
    return std::any_of(e.abertas.begin(), e.abertas.end(),
                       [s](const auto& a) { return a.get() == s; });
}

// saida stays null on every failure. b->abre runs without trava because the SDL backend takes that
// lock itself, after its own device lock.
int abreSessao(SaidaSom*& saida, const FormatoPcm& formato, bool laco) {
    saida = nullptr;
    if (!formatoSuportado(formato)) return SOM_FORMATO;
    Estado& e = estado();
    auto s = std::make_unique<SaidaSom>();
    s->formato = formato;
    s->laco = laco;
    som::Saida* b;
    {
        std::lock_guard<std::mutex> g(som::trava());
        if (e.abertas.size() >= kMaxSessoes) return SOM_OCUPADO;
        b = &saidaAtual(e);
    }
    int r = b->abre(*s);
    if (r == som::kIndisponivel) {
        // No device at all: go on in silence, and say so once.
        std::unique_ptr<som::Saida> velha;
        {
            std::lock_guard<std::mutex> g(som::trava());
            if (e.saida.get() == b) {
                if (!e.avisou)
                    std::fprintf(stderr, "tevila: nenhum dispositivo de som (%s); seguindo sem som\n",
                                 b->motivo().c_str());
                e.avisou = true;
                velha = std::move(e.saida);
                e.saida = som::criaSaidaNula(false, {});
            }
            b = e.saida.get();
        }
        velha.reset();  // its threads take trava while they stop
        r = b->abre(*s);
    }
    if (r != SOM_OK) return r;
    std::lock_guard<std::mutex> g(som::trava());
    s->saida = b;
    saida = s.get();
    // Moving the unique_ptr does not move the session, so the pointer held by the caller and the
    // backend stays good until fechaSaidaSom erases it.
    e.abertas.push_back(std::move(s));
    ++e.contagem.sessoes;
    return SOM_OK;
}

}  // namespace

int abreSaidaSom(SaidaSom*& saida, const FormatoPcm& formato) {
    return abreSessao(saida, formato, false);
}

int preparaCabecalho(SaidaSom* saida, CabecalhoSom* c) {
    std::lock_guard<std::mutex> g(som::trava());
    if (!valida(estado(), saida)) return SOM_INVALIDO;
    if (!c) return SOM_PARAMETRO;
    c->estado |= CAB_PREPARADO;
    return SOM_OK;
}

int escreveBloco(SaidaSom* saida, CabecalhoSom* c) {
    std::lock_guard<std::mutex> g(som::trava());
    Estado& e = estado();
    if (!valida(e, saida)) return SOM_INVALIDO;
    if (!c || (!c->dados && c->tamanho)) return SOM_PARAMETRO;
    if (!(c->estado & CAB_PREPARADO)) return SOM_NAO_PREPARADO;
    // A block has one set of flags and so can wait for only one completion; it may not stand in a
    // queue twice.
    if (c->estado & CAB_NA_FILA) return SOM_TOCANDO;
    c->estado = (c->estado & ~uint32_t{CAB_CONCLUIDO}) | CAB_NA_FILA;
    saida->fila.push_back(c);
    ++e.contagem.blocos;
    e.contagem.bytes += c->tamanho;
    saida->saida->escreveu(*saida);
    return SOM_OK;
}

int desfazCabecalho(SaidaSom* saida, CabecalhoSom* c) {
    std::lock_guard<std::mutex> g(som::trava());
    if (!valida(estado(), saida)) return SOM_INVALIDO;
    if (!c) return SOM_PARAMETRO;
    if (c->estado & CAB_NA_FILA) return SOM_TOCANDO;
    c->estado &= ~uint32_t{CAB_PREPARADO};
    return SOM_OK;
}

int reiniciaSaidaSom(SaidaSom* saida) {
    std::lock_guard<std::mutex> g(som::trava());
    if (!valida(estado(), saida)) return SOM_INVALIDO;
    saida->saida->reinicia(*saida);
    som::devolveFila(*saida);
    return SOM_OK;
}

int fechaSaidaSom(SaidaSom* saida) {
    std::lock_guard<std::mutex> g(som::trava());
    Estado& e = estado();
    if (!valida(e, saida)) return SOM_INVALIDO;
    if (!saida->fila.empty()) return SOM_TOCANDO;
    // The backend drops its pointer and voice while the session still exists; the erase then
    // destroys the session.
    saida->saida->fecha(*saida);
    std::erase_if(e.abertas, [saida](const auto& a) { return a.get() == saida; });
    return SOM_OK;
}

bool escolheSaidaSom(std::string_view especificacao) {
    auto nova = criaSaida(especificacao);
    // An empty name passes with no backend, so the next session to open reads TEVILA_AUDIO again;
    // an unknown name changes nothing.
    if (!nova && !especificacao.empty()) return false;
    std::unique_ptr<som::Saida> velha;  // destroyed without trava: its threads take it
    std::lock_guard<std::mutex> g(som::trava());
    Estado& e = estado();
    // Open sessions hold a plain pointer to the backend, so it cannot be replaced under them.
    if (!e.abertas.empty()) return false;
    velha = std::move(e.saida);
    e.saida = std::move(nova);
    return true;
}

ContagemSom contagemSom() {
    std::lock_guard<std::mutex> g(som::trava());
    ContagemSom c = estado().contagem;
    c.abertas = static_cast<int>(estado().abertas.size());
    return c;
}

// --- the looping sound (main thread only) ---------------------------------

namespace {

// The queue keeps pointers to cabecalho and into imagem, so both live here rather than inside
// tocaEmLaco.
struct Laco {
    std::vector<uint8_t> imagem;
    CabecalhoSom cabecalho;
    SaidaSom* saida = nullptr;
};
Laco& laco() {
    static Laco* l = new Laco;
    return *l;
}

}  // namespace

void tocaEmLaco(std::vector<uint8_t> imagemWav) {
    paraLaco();
    Laco& l = laco();
    ImagemWav w;
    if (!analisaWav(imagemWav.data(), imagemWav.size(), w)) return;
    // Whole frames only, so that the channels do not swap at each turn.
    uint32_t quadro = std::max<uint32_t>(w.formato.bytesPorQuadro(), 1);
    // With frames of 4 bytes, 1003 bytes become 1003 / 4 * 4 = 1000. The minimum of 1 above avoids
    // a division by zero, since analisaWav does not check the format; abreSessao does.
    std::size_t tamanho = w.tamanho / quadro * quadro;
    if (tamanho == 0 || abreSessao(l.saida, w.formato, true) != SOM_OK) return;
    l.imagem = std::move(imagemWav);  // w.dados still points into it
    l.cabecalho = CabecalhoSom{};
    l.cabecalho.dados = w.dados;
    l.cabecalho.tamanho = static_cast<uint32_t>(tamanho);
    preparaCabecalho(l.saida, &l.cabecalho);
    escreveBloco(l.saida, &l.cabecalho);
}

void paraLaco() {
    Laco& l = laco();
    if (!l.saida) return;
    // The order matters: the reset empties the queue, and without it the next two calls refuse
    // with SOM_TOCANDO. imagem is freed last, when the queue no longer points into it.
    reiniciaSaidaSom(l.saida);
    desfazCabecalho(l.saida, &l.cabecalho);
    fechaSaidaSom(l.saida);
    l.saida = nullptr;
    l.imagem = {};
}

}  // namespace plat
