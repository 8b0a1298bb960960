// Decoding of the bytes a terminal sends for keys (xterm and the Linux
// console) into the key-down and character messages of the window.
#pragma once

#include <string>
#include <vector>

#include "platform/messages.h"

namespace plat {

// Takes every complete key from the front of entrada and returns its
// messages. A sequence that may still be incomplete stays in entrada unless
// tempoEsgotado (no byte came for a while): then an escape alone is the
// Escape key and a partial character is taken byte by byte. Unknown
// sequences are dropped whole.
std::vector<Msg> decodificaTeclas(std::string& entrada, bool tempoEsgotado);

}  // namespace plat
