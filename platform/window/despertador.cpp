/*
 * Wakes a poll() through a non-blocking pipe: acorda puts one byte in, and aguardaEntrada watches
 * the read end beside an optional second descriptor, emptying the pipe once it has fired so that
 * the next wait blocks again.
 */
#include "platform/window/despertador.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace plat {

Despertador::Despertador() {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        leitura_ = fds[0];
        escrita_ = fds[1];
    }
}

Despertador::~Despertador() {
    if (leitura_ >= 0) close(leitura_);
    if (escrita_ >= 0) close(escrita_);
}

void Despertador::acorda() {
    if (escrita_ < 0) return;
    char b = 1;
    // A full pipe is already set; nothing more is needed.
    [[maybe_unused]] ssize_t n = write(escrita_, &b, 1);
}

void Despertador::esvazia() {
    if (leitura_ < 0) return;
    char lixo[64];
    while (read(leitura_, lixo, sizeof lixo) > 0) {
    }
}

bool aguardaEntrada(Despertador& d, int fdExtra, int timeoutMs) {
    pollfd fds[2] = {{d.fd(), POLLIN, 0}, {fdExtra, POLLIN, 0}};
    int n = fdExtra >= 0 ? 2 : 1;
    int r;
    // A signal restarts only an endless wait; a timed one returns false early.
    do {
        r = poll(fds, n, timeoutMs);
    } while (r < 0 && errno == EINTR && timeoutMs < 0);
    if (r <= 0) return false;
    if (fds[0].revents) d.esvazia();
    return n == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR));
}

}  // namespace plat
