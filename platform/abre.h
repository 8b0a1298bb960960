// Starting another program, never through a shell: the arguments reach it
// exactly as given, whatever quotes, semicolons or "$(...)" they hold. The
// caller never waits for the program, and no finished child is left behind.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Starts programa (a native path, or a bare name looked up in PATH) with the
// arguments, in the current directory. False when it could not be found as
// an executable file or not be started.
bool iniciaPrograma(const std::string& programa, const std::vector<std::string>& argumentos);

// Hands a document, folder or address (native, UTF-8) to the desktop's
// opener, xdg-open, as its single argument.
bool abreComSistema(const std::string& alvo);

// A regular file (after following links) that we may execute.
bool ehExecutavel(const std::string& caminhoNativo);

}  // namespace plat
