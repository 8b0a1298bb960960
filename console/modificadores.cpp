#include "console/modificadores.h"

namespace console {

// Replaced at link time by the text window's definitions when it has them.
[[gnu::weak]] bool shiftPressionado() { return false; }
[[gnu::weak]] bool altPressionado() { return false; }

}  // namespace console
