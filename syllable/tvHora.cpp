// The time and the date in recorded words.
#include "syllable/tvHora.h"

#include "console/TvCrt.h"
#include "console/tvwin.h"
#include "syllable/tvlenum.h"

namespace syllable {

namespace {

// Indexed by the result of diaDaSemana, so Domingo must stay at 0 and the order must not change.
constexpr const char* kDiasDaSemana[7] = {"Domingo", "Segunda", "Terca", "Quarta",
                                          "Quinta",  "Sexta",   "Sabado"};
constexpr const char* kMeses[12] = {"Janeiro", "Fevereiro", "Marco",    "Abril",
                                    "Maio",    "Junho",     "Julho",    "Agosto",
                                    "Setembro", "Outubro",  "Novembro", "Dezembro"};

bool bissexto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

// mes indexes kDias directly, so it must already be 1..12; diaDaSemana checks that before it
// calls.
int diasDoMes(int mes, int ano) {
    static constexpr int kDias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return mes == 2 && bissexto(ano) ? 29 : kDias[mes - 1];
}

ParteFalada numero(int valor, bool feminino) {
    return {true, numeroPorExtenso(valor), feminino};
}
ParteFalada fixa(std::string nome) { return {false, std::move(nome), false}; }

// Plays the parts strictly in order; feminino matters only to the number words.
void fala(const std::vector<ParteFalada>& partes) {
    for (const ParteFalada& p : partes) {
        if (p.numero)
            falaPalavras(p.texto, p.feminino);
        else
            console::tocaSom(p.texto);
    }
}

}  // namespace

int diaDaSemana(int dia, int mes, int ano) {
    // The order of the tests matters: the month is known to be 1..12 before diasDoMes uses it as
    // an index.
    if (ano < 1 || ano > 9999 || mes < 1 || mes > 12 || dia < 1 || dia > diasDoMes(mes, ano))
        throw ErroData("data inexistente");
    // Days since 1 January of year 1 (a Monday) in the proleptic Gregorian calendar.
    const long long a = ano - 1;
    // The three quotients count the leap days in the a full years before ano. For 2000, a = 1999
    // gives 729635 + 499 - 19 + 4 = 730119.
    long long dias = a * 365 + a / 4 - a / 100 + a / 400;
    for (int m = 1; m < mes; ++m) dias += diasDoMes(m, ano);
    dias += dia - 1;
    // Day 0 is a Monday, which is 1 here, hence the + 1. For 1 January 2000, 730120 % 7 = 6,
    // Saturday.
    return static_cast<int>((dias + 1) % 7);
}

// Hours take feminine number words and minutes masculine ones. A full hour has no minutes part:
// 14:00 gives only the number 14 and "_horas".
std::vector<ParteFalada> partesDaHora(uint16_t h, uint16_t m) {
    std::vector<ParteFalada> r;
    r.push_back(numero(h, true));
    // Zero takes the singular too, as 1 does.
    r.push_back(fixa(h <= 1 ? "_hora" : "_horas"));
    if (m != 0) {
        r.push_back(numero(m, false));
        r.push_back(fixa(m == 1 ? "_minuto" : "_minutos"));
    }
    return r;
}

std::vector<ParteFalada> partesDaData(uint16_t d, uint16_t mo, uint16_t y) {
    std::vector<ParteFalada> r;
    // diaDaSemana throws ErroData for an impossible date, so mo is known to be 1..12 when kMeses
    // is indexed below.
    r.push_back(fixa(std::string("_") + kDiasDaSemana[diaDaSemana(d, mo, y)]));
    if (d == 1)
        r.push_back(fixa("_primeir"));
    else
        r.push_back(numero(d, false));
    r.push_back(fixa("_de"));
    // Sound names are cut to 8 characters with the underscore: "_Fevereiro" becomes "_Feverei",
    // while "_Marco" stays whole.
    r.push_back(fixa(("_" + std::string(kMeses[mo - 1])).substr(0, 8)));
    r.push_back(fixa("_de"));
    // 2024 gives 2000, "_e", 24; 2000 gives the one number; 1999 gives only 99.
    if (y >= 2000) r.push_back(numero(2000, false));
    if (y > 2000) r.push_back(fixa("_e"));
    if (y % 100 != 0) r.push_back(numero(y % 100, false));
    return r;
}

// Walks the parts as fala does, but collects the names instead of playing them.
std::vector<std::string> nomesDasPartes(const std::vector<ParteFalada>& partes) {
    std::vector<std::string> nomes;
    for (const ParteFalada& p : partes) {
        if (!p.numero) {
            nomes.push_back(p.texto);
            continue;
        }
        for (std::string& n : nomesDasPalavras(p.texto, p.feminino)) nomes.push_back(std::move(n));
    }
    return nomes;
}

void falaHora(uint16_t horas, uint16_t minutos) { fala(partesDaHora(horas, minutos)); }

void falaData(uint16_t dia, uint16_t mes, uint16_t ano) { fala(partesDaData(dia, mes, ano)); }

void falaHoraAtual() {
    int h = 0, m = 0, s = 0, c = 0;
    console::leHora(h, m, s, c);
    falaHora(static_cast<uint16_t>(h), static_cast<uint16_t>(m));
}

void falaDataAtual() {
    int ano = 0, mes = 0, dia = 0, semana = 0;
    // semana is ignored, since partesDaData works out the weekday from the date.
    console::leData(ano, mes, dia, semana);
    falaData(static_cast<uint16_t>(dia), static_cast<uint16_t>(mes), static_cast<uint16_t>(ano));
}

}  // namespace syllable
