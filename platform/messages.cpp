/*
 * Keeps one message queue for the whole process, which threads may post to while another takes
 * messages out. Without an event source, waiting uses the condition variable; with one, the source
 * does the waiting and posting wakes it. A wait can end with the queue still empty, so
 * pegaMensagem's result decides whether there is a message.
 */
#include "platform/messages.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace plat {
namespace {

// trava guards both pendentes and fonte.
struct Fila {
    std::mutex trava;
    std::condition_variable sinal;
    std::deque<Msg> pendentes;
    FonteDeEventos* fonte = nullptr;
};

// Never destroyed: the sound thread may post while the program exits.
Fila& fila() {
    static Fila* f = new Fila;
    return *f;
}

}  // namespace

void postaMensagem(const Msg& m) {
    Fila& f = fila();
    // The lock is held through acorda, so that function must not post or take messages: the mutex
    // is not recursive and would deadlock.
    std::lock_guard<std::mutex> g(f.trava);
    f.pendentes.push_back(m);
    f.sinal.notify_all();
    // The wake-up is sticky, so a wait that starts after this returns at once.
    if (f.fonte) f.fonte->acorda();
}

bool pegaMensagem(Msg& m) {
    Fila& f = fila();
    FonteDeEventos* fonte;
    {
        std::lock_guard<std::mutex> g(f.trava);
        fonte = f.fonte;
    }
    // Called without the lock, so messages posted from within recolhe can enter the queue and be
    // taken just below.
    if (fonte) fonte->recolhe();
    std::lock_guard<std::mutex> g(f.trava);
    if (f.pendentes.empty()) return false;
    m = f.pendentes.front();
    f.pendentes.pop_front();
    return true;
}

void esperaMensagem(int timeoutMs) {
    Fila& f = fila();
    std::unique_lock<std::mutex> g(f.trava);
    if (!f.pendentes.empty()) return;
    if (FonteDeEventos* fonte = f.fonte) {
        // Keeping the lock while waiting would block every poster, including the one meant to end
        // the wait.
        g.unlock();
        fonte->aguarda(timeoutMs);
        return;
    }
    // A negative timeout waits without limit; the predicate keeps spurious wake-ups from ending
    // the wait.
    if (timeoutMs < 0)
        f.sinal.wait(g, [&] { return !f.pendentes.empty(); });
    else
        f.sinal.wait_for(g, std::chrono::milliseconds(timeoutMs),
                         [&] { return !f.pendentes.empty(); });
}

void defineFonteDeEventos(FonteDeEventos* fonte) {
    Fila& f = fila();
    std::lock_guard<std::mutex> g(f.trava);
    f.fonte = fonte;
}

}  // namespace plat
