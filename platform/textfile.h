// A CP1252 text file read line by line, for the loaders of rules, exceptions,
// abbreviations and prosody tables.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace plat {

class ArquivoTexto {
public:
    // Opens a regular file named as caminhoNativo takes it; false when it is
    // missing, is not a regular file (a directory), or cannot be opened.
    bool abre(std::string_view caminho);
    // The next line without its LF or CR LF; false at the end. A read error
    // after opening throws std::ios_base::failure: it propagates.
    bool proxima(std::string& linha);

private:
    std::ifstream arquivo_;
    std::string nome_;
};

}  // namespace plat
