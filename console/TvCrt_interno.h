// What the window half and the keyboard half of TvCrt share.
#pragma once

#include "platform/messages.h"
#include "platform/window.h"

namespace console::interno {

// The open window, or nullptr.
plat::Janela* janela();
// Key messages and focus changes from the window procedure.
void trataTeclaDesce(const plat::Msg& m);
void trataTeclaSobe(const plat::Msg& m);
void trataCaractere(const plat::Msg& m);
void trataFoco(bool ganhou);
// Show or hide the caret at the text cursor.
void cursor(bool visivel);
// Keyboard state at window creation, destruction and program end.
void descartaTeclas();
void desligaChaveBreak();
void reiniciaTeclado();

}  // namespace console::interno
