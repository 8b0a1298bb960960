// A fresh temporary folder for the text-stage tests' data files.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class PastaTemp {
public:
    PastaTemp() {
        static int contador = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("ttstexto_" + std::to_string(::getpid()) + "_" + std::to_string(contador++));
        std::filesystem::create_directories(dir_);
    }
    ~PastaTemp() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    PastaTemp(const PastaTemp&) = delete;
    PastaTemp& operator=(const PastaTemp&) = delete;

    // Writes the bytes to a file in the folder and returns its path.
    std::string escreve(std::string_view nome, std::string_view conteudo) const {
        const auto f = dir_ / std::string(nome);
        std::ofstream(f, std::ios::binary) << conteudo;
        return f.string();
    }
    std::string caminho(std::string_view nome) const { return (dir_ / std::string(nome)).string(); }

private:
    std::filesystem::path dir_;
};
