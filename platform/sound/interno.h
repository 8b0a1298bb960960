// What the sound backends share with the device layer (saida.cpp): the
// session record, the one lock, and the way a backend takes bytes off a
// session's queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "platform/sound.h"

namespace plat {
namespace som {

// Guards every session and the backends' lists; the sound threads take it
// too. Posting a finished block happens under it, so that a reset or a close
// never races with a block the sound thread is finishing.
std::mutex& trava();

// What a backend keeps per session.
struct Voz {
    virtual ~Voz() = default;
};

class Saida;

}  // namespace som

struct SaidaSom {
    FormatoPcm formato;
    std::deque<CabecalhoSom*> fila;  // written, not yet played
    std::size_t posicao = 0;         // bytes of fila.front() already played
    bool laco = false;               // the single block plays for ever, unposted
    som::Saida* saida = nullptr;     // the backend that opened it
    std::unique_ptr<som::Voz> voz;
};

namespace som {

// Under trava: up to maximo bytes of the queue from the current position,
// all inside the first block. When that block is used up it is finished
// (marked done and posted), or started again for a loop. Empty when the
// queue is.
std::span<const uint8_t> proximoTrecho(SaidaSom& s, std::size_t maximo);
// Under trava: every queued block comes back done (posted), unplayed.
void devolveFila(SaidaSom& s);

class Saida {
public:
    virtual ~Saida() = default;
    // Without trava. SOM_OK, an error of the layer, or kIndisponivel.
    virtual int abre(SaidaSom& s) = 0;
    // With trava: a block has joined s.fila.
    virtual void escreveu(SaidaSom& s) = 0;
    // With trava: a reset is about to give back every block of s.fila.
    virtual void reinicia(SaidaSom& s) = 0;
    // With trava: the session ends (its queue is empty) and is then deleted.
    virtual void fecha(SaidaSom& s) = 0;
    // Why abre gave kIndisponivel.
    virtual std::string motivo() const { return {}; }
};

// The backend cannot play at all (no audio device); the layer falls back to
// the null backend.
constexpr int kIndisponivel = -1;

// Null: blocks finish when written, or after their playing time (tempoReal).
// With a folder, every session is also written there as NNNN.wav.
std::unique_ptr<Saida> criaSaidaNula(bool tempoReal, std::string pasta);
std::unique_ptr<Saida> criaSaidaSdl();

}  // namespace som
}  // namespace plat
