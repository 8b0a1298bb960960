// The time and the date spoken in recorded words.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace syllable {

// One part of a spoken time or date: number words (played with falaPalavras)
// or a fixed recorded word such as "_horas" (played with the console's tocaSom).
struct ParteFalada {
    bool numero = false;
    std::string texto;            // numero: words of numeroPorExtenso; else a "_" name
    bool feminino = false;        // numero only
};

// The date conversion error: a day, month or year that is no calendar date.
struct ErroData : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// 0 = Sunday .. 6 = Saturday. Throws ErroData for an impossible date.
int diaDaSemana(int dia, int mes, int ano);

std::vector<ParteFalada> partesDaHora(uint16_t horas, uint16_t minutos);
std::vector<ParteFalada> partesDaData(uint16_t dia, uint16_t mes, uint16_t ano);
// Every recorded-word name the parts play, in order.
std::vector<std::string> nomesDasPartes(const std::vector<ParteFalada>& partes);

void falaHora(uint16_t horas, uint16_t minutos);
void falaData(uint16_t dia, uint16_t mes, uint16_t ano);
void falaHoraAtual();             // the text window's clock
void falaDataAtual();             // the text window's date

}  // namespace syllable
