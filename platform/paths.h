// Where things are: the data root, the Windows directory, and the mapping of
// Windows-style paths ("c:\kelmor\som\", "\kelmor\zareltts\") to Linux ones.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The folder the build fills with the program's data (TEVILA_ROOT overrides).
std::string raizDados();
// TEVILA_WINDIR when set, otherwise raizDados()/windows. Native path.
std::string diretorioWindows();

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
