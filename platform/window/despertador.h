// A self-pipe that a thread writes to make a poll() on another thread return.
// Used by the terminal and headless backends to wait for input or a post.
#pragma once

namespace plat {

class Despertador {
public:
    Despertador();
    ~Despertador();
    Despertador(const Despertador&) = delete;
    Despertador& operator=(const Despertador&) = delete;
    // Any thread; async-signal-safe. Stays set until esvazia.
    void acorda();
    void esvazia();
    int fd() const { return leitura_; }

private:
    int leitura_ = -1, escrita_ = -1;
};

// Waits until fdExtra (when >= 0) is readable or the despertador is set, or the
// timeout passes (negative: for ever). True when fdExtra is readable.
bool aguardaEntrada(Despertador& d, int fdExtra, int timeoutMs);

}  // namespace plat
