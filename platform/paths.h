// Where things are: the data root, the Windows directory, and the mapping of
// Windows-style paths ("c:\kelmor\som\", "\kelmor\zareltts\") to Linux ones.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The data root: TEVILA_ROOT when set; otherwise share/tevila beside the
// program's (or this library's) own bin/ or lib/ folder, so an installed tree
// can be moved; otherwise the build tree's root; otherwise the first of the
// install prefix's, /usr/local's and /usr's share/tevila that exists.
std::string raizDados();
// TEVILA_WINDIR when set; otherwise the user's $XDG_CONFIG_HOME/tevila
// (~/.config/tevila) when it holds a TEVILA.INI; otherwise raizDados()/windows.
std::string diretorioWindows();

// caminho made absolute against base (unchanged when already absolute or empty).
std::string absoluto(std::string_view caminho, const std::string& base);
// Makes the relative paths of the environment (TEVILA_ROOT, TEVILA_WINDIR,
// TEVILA_DRIVE_x, TEVILA_TRANSCRIPT, TEVILA_AUDIO=file:DIR) absolute against
// the current directory. Runs once before main, so a program that later changes
// directory still writes and reads where it was started; calling it again is
// harmless.
void fixaCaminhosDoAmbiente();

// Maps a CP1252 path to a native (UTF-8) one: "X:" uses TEVILA_DRIVE_X (C:
// defaults to the data root), a leading single backslash means the root of
// drive C:, backslashes become slashes (in every path). For a mapped path
// that does not exist with its exact case, each component is matched without
// regard to case. Other paths are only converted to UTF-8.
std::string caminhoNativo(std::string_view caminho);

// The native path of the entry of directory diretorioNativo whose name equals
// nome (CP1252) without regard to case; diretorioNativo/nome when none does.
std::string procuraSemCaixa(const std::string& diretorioNativo, std::string_view nome);

// The program file's full path (CP1252), for the window title.
std::string caminhoPrograma();

}  // namespace plat
