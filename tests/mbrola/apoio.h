// Shared by the engine's tests: where the test synthesizers and the data
// files are, and the calls the test library logged.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace motor_apoio {

inline std::string build() { return std::string(TEVILA_BIN_DIR) + "/.."; }
inline std::string bibliotecaTeste() { return build() + "/teste/libtevila_mbrola_teste.so"; }
inline std::string bibliotecaIncompleta() { return build() + "/teste/libtevila_mbrola_incompleta.so"; }
inline std::string bibliotecaPonte() { return build() + "/lib/libtevila_ponte.so"; }
inline std::string pastaMbrolaFalso() { return build() + "/teste/bin"; }
// The engine's data files as installed in the data root.
inline std::string dados(const std::string& arquivo) {
    return std::string(TEVILA_DATA_ROOT) + "/kelmor/zareltts/" + arquivo;
}

inline std::vector<std::string> linhas(const std::string& arquivo) {
    std::vector<std::string> v;
    std::ifstream f(arquivo);
    for (std::string l; std::getline(f, l);) v.push_back(l);
    return v;
}

}  // namespace motor_apoio
