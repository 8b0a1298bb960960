// Shared by the console's speech tests: a temporary folder, the installed
// TEVILA.INI with some keys put first, and the transcript read back as a
// list of short events.
#pragma once

#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temporario.h"

namespace fala_apoio {

namespace fs = std::filesystem;

inline std::string leArquivo(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void escreveArquivo(const fs::path& p, const std::string& conteudo) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << conteudo;
}

using PastaTemporaria = teste::DiretorioTemporario;
using Ambiente = teste::Ambiente;

inline fs::path iniInstalado() { return fs::path(TEVILA_DATA_ROOT) / "windows" / "TEVILA.INI"; }

struct Chave {
    std::string secao, linha;  // linha: "KEY=value"
};

// The INI text with each key put first in its section (the first key found
// wins); a section that is missing is added at the end.
inline std::string comChaves(std::string ini, const std::vector<Chave>& chaves) {
    auto maiusculo = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    for (const Chave& c : chaves) {
        const std::string cabecalho = "[" + maiusculo(c.secao) + "]";
        const std::string busca = maiusculo(ini);
        std::size_t pos = 0;
        bool achou = false;
        while ((pos = busca.find(cabecalho, pos)) != std::string::npos) {
            if (pos == 0 || busca[pos - 1] == '\n') {
                achou = true;
                break;
            }
            ++pos;
        }
        if (achou) {
            std::size_t fimDaLinha = ini.find('\n', pos);
            if (fimDaLinha == std::string::npos) ini += '\n', fimDaLinha = ini.size() - 1;
            ini.insert(fimDaLinha + 1, c.linha + "\n");
        } else {
            ini += "\n" + cabecalho + "\n" + c.linha + "\n";
        }
    }
    return ini;
}

// The transcript of what is played, as events: "fala:<text>", "_65" for the
// sound file _65.wav (any directory), "clique" and "bipe" for the built-in
// images (300 and 556 bytes), "som" for any other image.
class Transcricao {
public:
    explicit Transcricao(const fs::path& pasta)
        : arquivo_(pasta / "transcricao.txt"), ambiente_("TEVILA_TRANSCRIPT", arquivo_.string()) {}

    std::vector<std::string> linhas() const {
        std::vector<std::string> r;
        std::istringstream s(leArquivo(arquivo_));
        for (std::string l; std::getline(s, l);) r.push_back(l);
        return r;
    }

    std::vector<std::string> eventos() const {
        std::vector<std::string> r;
        for (const std::string& l : linhas()) {
            if (l.rfind("fala: ", 0) == 0) {
                r.push_back("fala:" + l.substr(6));
            } else if (l.rfind("wav: ", 0) == 0) {
                std::string nome = l.substr(5);
                auto barra = nome.find_last_of("\\/");
                if (barra != std::string::npos) nome = nome.substr(barra + 1);
                if (nome.size() > 4) nome.resize(nome.size() - 4);  // ".wav"
                r.push_back(nome);
            } else if (l == "img: 300") {
                r.push_back("clique");
            } else if (l == "img: 556") {
                r.push_back("bipe");
            } else {
                r.push_back("som");
            }
        }
        return r;
    }

    void limpa() const { std::ofstream(arquivo_, std::ios::trunc); }
    const fs::path& arquivo() const { return arquivo_; }

private:
    fs::path arquivo_;
    Ambiente ambiente_;
};

}  // namespace fala_apoio
