// Whether Shift or Alt was held with the key the program read last. The text
// window, which sees every key message, gives the real answer; the weak
// definitions in modificadores.cpp answer "not held" until it does.
#pragma once

namespace console {

bool shiftPressionado();
bool altPressionado();

}  // namespace console
