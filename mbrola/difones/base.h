// A diphone voice loaded in memory (the file layout is in formato.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace difones {

struct Difone {
    uint16_t esquerdo = 0, direito = 0;  // phoneme indexes
    uint32_t primeira = 0, amostras = 0;  // into Base::amostras
    uint32_t inicio = 0, corte = 0, fim = 0;  // relative to primeira
    uint32_t primeiraMarca = 0, marcas = 0;  // into Base::marcas
    float nivelInicio = 0, nivelFim = 0;  // RMS near start and end, for matching joins
    float picoInicio = 0, picoFim = 0;    // largest sample before and after the cut, bounding those gains
};

struct Base {
    uint32_t taxa = 0;
    float tom = 0;  // the recordings' pitch, Hz
    std::string info;
    std::vector<std::string> fonemas;
    std::vector<Difone> difones;
    std::vector<int16_t> amostras;
    std::vector<uint32_t> marcas;

    // Loads a voice file; false (and an empty Base) when it is missing or
    // malformed. erro tells which.
    bool carrega(const std::string& arquivo, std::string& erro);
    // As carrega, from bytes in memory.
    bool le(const uint8_t* dados, std::size_t tamanho, std::string& erro);

    // The index of a phoneme name, or -1.
    int fonema(const std::string& nome) const;
    // The diphone of two phoneme indexes, or -1.
    int difone(int esquerdo, int direito) const;

    // Renames and clones phonemes: "OLD NEW" pairs separated by blanks.
    // Renaming makes the phoneme known by NEW only; cloning adds NEW as another
    // name of OLD. False on an odd list or an unknown OLD.
    bool renomeia(const std::string& pares, bool clona);

private:
    std::vector<int> tabela_;  // esquerdo * fonemas + direito -> diphone
    std::vector<std::pair<std::string, int>> apelidos_;  // cloned names
    void indexa();
};

}  // namespace difones
