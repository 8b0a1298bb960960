// The constructors of the three window backends; each returns nullptr when
// it cannot work here (no display, no terminal).
#pragma once

#include <memory>

#include "platform/window.h"

namespace plat {

using Configurador = std::function<ConfiguracaoJanela(Tamanho)>;

std::unique_ptr<Janela> criaJanelaSdl(const Configurador& configura);
std::unique_ptr<Janela> criaJanelaTerminal(const Configurador& configura);
std::unique_ptr<Janela> criaJanelaHeadless(const Configurador& configura);

}  // namespace plat
