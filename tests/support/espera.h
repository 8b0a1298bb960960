// Waiting in tests: every wait has a limit.
#pragma once

#include <functional>

#include "platform/clock.h"

namespace teste {

// Polls until pronto() holds; false once limiteMs have passed.
inline bool esperaAte(const std::function<bool()>& pronto, int limiteMs) {
    const long long fim = plat::milissegundos() + limiteMs;
    while (!pronto()) {
        if (plat::milissegundos() > fim) return false;
        plat::dorme(5);
    }
    return true;
}

}  // namespace teste
