/*
 * Reads a text file in binary mode, so proxima strips the CR itself; it returns false at the end,
 * while bad() marks a read error, thrown with the name abre kept.
 */
#include "platform/textfile.h"

#include "platform/files.h"
#include "platform/paths.h"

namespace plat {

bool ArquivoTexto::abre(std::string_view caminho) {
    if (!arquivoExiste(caminho)) return false;
    nome_ = caminho;
    arquivo_.open(caminhoNativo(caminho), std::ios::binary);
    return arquivo_.is_open();
}

bool ArquivoTexto::proxima(std::string& linha) {
    if (!std::getline(arquivo_, linha)) {
        if (arquivo_.bad()) throw std::ios_base::failure("erro de leitura em " + nome_);
        return false;
    }
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    return true;
}

}  // namespace plat
