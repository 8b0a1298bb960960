// Reading of Windows-style private profile (INI) files, read only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// As GetPrivateProfileString: section and key names compared without regard
// to case, the first matching section and key win, the value trimmed and one
// pair of surrounding quotes removed, the default when the file, section or
// key is missing; the result is cut to tamanhoBuffer - 1 characters. The file
// is CP1252, lines end in CR LF or LF, lines starting with ';' are comments.
// arquivo is a Windows-style or native path (see paths.h); a bare file name
// is looked up in the Windows directory.
std::string lePerfil(std::string_view arquivo, std::string_view secao,
                     std::string_view chave, std::string_view padrao,
                     std::size_t tamanhoBuffer);

// The same lookup over the text of a file already read.
std::string lePerfilTexto(std::string_view conteudo, std::string_view secao,
                          std::string_view chave, std::string_view padrao,
                          std::size_t tamanhoBuffer);

// The native path lePerfil reads for a file name.
std::string caminhoPerfil(std::string_view arquivo);

}  // namespace plat
