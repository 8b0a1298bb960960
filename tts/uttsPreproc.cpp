/*
 * Rewrites CP1252 text into words in one left-to-right pass. preprocessa looks at the character at
 * p, a 1-based position, and hands numbers to leNumero and words to lePalavra, which move p past
 * what they read; other characters become punctuation, names or nothing. car gives -1 outside the
 * text, so the look-ahead tests need no bounds checks. Output is appended and not scanned again,
 * so expansions must already be speakable. The abbreviation table is shared state:
 * carregaAbreviaturas fills it, and until then no word is expanded.
 */
#include "tts/uttsPreproc.h"

#include <array>
#include <fstream>
#include <ios>
#include <utility>
#include <vector>

#include "platform/textfile.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace tts {

using namespace plat::literais;

namespace {

// ---- character classes ----------------------------------------------------

bool ehDigito(int c) { return c >= '0' && c <= '9'; }

bool ehLetra(int c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    static constexpr std::string_view acentuadas = "ÀÁÂÃÇÉÊÌÍÑÓÔÕÙÚÜàáâãçéêìíñóôõùúü"_cp;
    return c >= 128 && acentuadas.find(static_cast<char>(c)) != std::string_view::npos;
}

bool ehConsoante(int c) {
    static constexpr std::string_view consoantes = "BCDFGHJKLMNPQRSTVWXYZÇÑbcdfghjklmnpqrstvwxyzçñ"_cp;
    return c > 0 && consoantes.find(static_cast<char>(c)) != std::string_view::npos;
}

// The same nine characters that transcreve treats as punctuation tokens, so a change here has to
// be matched there.
bool ehPontuacaoMantida(int c) {
    switch (c) {
        case ' ': case '!': case '(': case ')': case ',': case '.': case ':': case ';': case '?':
            return true;
        default:
            return false;
    }
}

// The character at 1-based position p, or -1 outside the text.
int car(std::string_view t, int p) {
    if (p < 1 || p > static_cast<int>(t.size())) return -1;
    return static_cast<unsigned char>(t[p - 1]);
}

// Strips spaces and control codes. The result is a view into the text behind s, which must outlive
// it.
std::string_view apara(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// ---- fixed tables -----------------------------------------------------------

struct Nome {
    int codigo;
    std::string_view nome;
};

constexpr Nome kNomes[] = {
    {32, "espaço"_cp},
    {33, "exclamação"_cp},
    {34, "aspas"_cp},
    {35, "sustenido"_cp},
    {36, "cifrão"_cp},
    {37, "porcento"_cp},
    {38, "é comercial"_cp},
    {39, "apóstrofo"_cp},
    {40, "abre parênteses"_cp},
    {41, "fecha parênteses"_cp},
    {42, "asterisco"_cp},
    {43, "mais"_cp},
    {44, "vírgula"_cp},
    {45, "traço"_cp},
    {46, "ponto"_cp},
    {47, "barra"_cp},
    {48, "zéro"_cp},
    {49, "um"_cp},
    {50, "dois"_cp},
    {51, "três"_cp},
    {52, "quatro"_cp},
    {53, "cinco"_cp},
    {54, "seis"_cp},
    {55, "séte"_cp},
    {56, "oito"_cp},
    {57, "nóve"_cp},
    {58, "dois pontos"_cp},
    {59, "ponto e vírgula"_cp},
    {60, "menor que"_cp},
    {61, "igual"_cp},
    {62, "maior que"_cp},
    {63, "interrogação"_cp},
    {64, "arrôba"_cp},
    {65, "a"_cp},
    {66, "bê"_cp},
    {67, " sê"_cp},
    {68, " dê"_cp},
    {69, "é"_cp},
    {70, "éfe"_cp},
    {71, "jê"_cp},
    {72, "agá"_cp},
    {73, "i"_cp},
    {74, "jóta"_cp},
    {75, "cá"_cp},
    {76, "éle"_cp},
    {77, "ême"_cp},
    {78, "êne"_cp},
    {79, "ó"_cp},
    {80, "pê"_cp},
    {81, "quê"_cp},
    {82, "érre"_cp},
    {83, "ésse"_cp},
    {84, "tê"_cp},
    {85, "u"_cp},
    {86, "vê"_cp},
    {87, "dábliu"_cp},
    {88, "xis"_cp},
    {89, "ípsilon"_cp},
    {90, "zê"_cp},
    {91, "abre colchete"_cp},
    {92, "barra invertida"_cp},
    {93, "fecha colchete"_cp},
    {94, "circunflexo"_cp},
    {95, "sublinhado"_cp},
    {96, "crase"_cp},
    {97, "a"_cp},
    {98, "bê"_cp},
    {99, " sê"_cp},
    {100, " dê"_cp},
    {101, "é"_cp},
    {102, "éfe"_cp},
    {103, "jê"_cp},
    {104, "agá"_cp},
    {105, "i"_cp},
    {106, "jota"_cp},
    {107, "cá"_cp},
    {108, "éle"_cp},
    {109, "ême"_cp},
    {110, "ene"_cp},
    {111, "ó"_cp},
    {112, "pê"_cp},
    {113, "quê"_cp},
    {114, "érre"_cp},
    {115, "ésse"_cp},
    {116, "tê"_cp},
    {117, "u"_cp},
    {118, "vê"_cp},
    {119, "dábliu"_cp},
    {120, "xis"_cp},
    {121, "ípsilon"_cp},
    {122, "zê"_cp},
    {123, "abre chave"_cp},
    {124, "barra vertical"_cp},
    {125, "fecha chave"_cp},
    {126, "til"_cp},
    {161, "exclamação reversa"_cp},
    {162, "centavos de dólar"_cp},
    {163, "libras"_cp},
    {164, "símbolo de moeda"_cp},
    {165, "iene"_cp},
    {166, "barra interrompida"_cp},
    {167, "parágrafo"_cp},
    {168, "trema"_cp},
    {169, "copyright"_cp},
    {170, "ordinal feminino"_cp},
    {171, "Aspas esquerdas"_cp},
    {172, "negação"_cp},
    {173, "hífen"_cp},
    {174, "Marca registrada"_cp},
    {175, "mácron"_cp},
    {176, "grau"_cp},
    {177, "mais ou menos"_cp},
    {178, "elevado ao quadrado"_cp},
    {179, "elevado ao cubo"_cp},
    {180, "acento agudo"_cp},
    {181, "mi"_cp},
    {182, "pi"_cp},
    {183, "ponto no meio"_cp},
    {184, "cedilha"_cp},
    {185, "expoente um"_cp},
    {186, "ordinal masculino"_cp},
    {187, "aspas direitas"_cp},
    {188, "um quarto"_cp},
    {189, "um meio"_cp},
    {190, "três quartos"_cp},
    {191, "interrogação reversa"_cp},
    {192, "A grave"_cp},
    {193, "A agudo"_cp},
    {194, "A circunflexo"_cp},
    {195, "A com til"_cp},
    {196, "A com trema"_cp},
    {197, "A bola"_cp},
    {198, "A É"_cp},
    {199, "Cê cedilha"_cp},
    {200, "É grave"_cp},
    {201, "É agudo"_cp},
    {202, "É circunflexo"_cp},
    {203, "É com trema"_cp},
    {204, "I grave"_cp},
    {205, "I agudo"_cp},
    {206, "I circunflexo"_cp},
    {207, "I com trema"_cp},
    {208, "Dê cortado"_cp},
    {209, "N com til"_cp},
    {210, "Ó grave"_cp},
    {211, "Ó agudo"_cp},
    {212, "Ó circunflexo"_cp},
    {213, "Ó com til"_cp},
    {214, "Ó tremado"_cp},
    {215, "vezes"_cp},
    {216, "Ó cortado"_cp},
    {217, "U grave"_cp},
    {218, "U agudo"_cp},
    {219, "U circunflexo"_cp},
    {220, "U com trema"_cp},
};

// Runs at compile time, so a code outside 0-255 in kNomes would stop the build. The copy for
// 224-255 must follow the table loop: 225 takes its name from 193, "A agudo". Codes without a
// name, such as 221 and so 253, keep an empty view.
constexpr std::array<std::string_view, 256> montaNomes() {
    std::array<std::string_view, 256> t{};
    for (const Nome& n : kNomes) t[n.codigo] = n.nome;
    for (int c = 224; c < 256; ++c) t[c] = t[c - 32];
    return t;
}
constexpr std::array<std::string_view, 256> kNomePorCodigo = montaNomes();

constexpr std::string_view kUnidades[10] = {
    "zero", "um", "dois", "três"_cp, "quatro", "cinco", "seis", "sete", "oito", "nove"};
constexpr std::string_view kDezAVinte[10] = {
    "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito",
    "dezenove"};
// Entries 0 and 1 are empty because no tens word is said for 0 and kDezAVinte covers 10 to 19.
constexpr std::string_view kDezenas[10] = {
    "", "", "vinte", "trinta", "quarenta", "cinqüenta"_cp, "sessenta", "setenta", "oitenta",
    "noventa"};
constexpr std::string_view kCentenas[10] = {
    "", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos",
    "setecentos", "oitocentos", "novecentos"};
constexpr std::string_view kEscalaSingular[5] = {
    "trilhão "_cp, "bilhão "_cp, "milhão "_cp, "mil ", ""};
constexpr std::string_view kEscalaPlural[5] = {
    "trilhões "_cp, "bilhões "_cp, "milhões "_cp, "mil ", ""};

constexpr std::string_view kOrdUnidades[10] = {
    "", "primeiro", "segundo", "terceiro", "quarto", "quinto", "sexto", "sétimo"_cp, "oitavo",
    "nono"};
constexpr std::string_view kOrdDezenas[10] = {
    "", "décimo"_cp, "vigésimo"_cp, "trigésimo"_cp, "quadragésimo"_cp, "quinquagésimo"_cp,
    "sexagésimo"_cp, "septuagésimo"_cp, "octagésimo"_cp, "nonagésimo"_cp};
constexpr std::string_view kOrdCentenas[10] = {
    "", "centésimo"_cp, "ducentésimo"_cp, "tricentésimo"_cp, "quadrigentésimo"_cp,
    "quingentésimo"_cp, "seiscentésimo"_cp, "septigentésimo"_cp, "octigentésimo"_cp,
    "nongentésimo"_cp};
constexpr std::string_view kOrdMilhar = "milésimo"_cp;

// ---- module state -----------------------------------------------------------

std::vector<TAbreviatura>& abreviaturas() {
    static std::vector<TAbreviatura> tabela;
    return tabela;
}

// Digits are added while the value is below this: 99999999999999 still takes one more, giving 15
// digits, which is as many as cardinalPorExtenso can say.
constexpr uint64_t kLimiteDigitos = 100000000000000ULL;  // 10^14: at most 15 digits

}  // namespace

// ---- case ---------------------------------------------------------------------

unsigned char maiuscula(unsigned char c) {
    return static_cast<unsigned char>(plat::maiuscula(static_cast<char>(c)));
}

unsigned char minuscula(unsigned char c) {
    return static_cast<unsigned char>(plat::minuscula(static_cast<char>(c)));
}

std::string maiusculas(std::string_view texto) {
    std::string r(texto);
    for (char& c : r) c = static_cast<char>(maiuscula(static_cast<unsigned char>(c)));
    return r;
}

std::string minusculas(std::string_view texto) {
    std::string r(texto);
    for (char& c : r) c = static_cast<char>(minuscula(static_cast<unsigned char>(c)));
    return r;
}

// ---- names and abbreviations --------------------------------------------------------

std::string_view nomeCaractere(unsigned char c) { return kNomePorCodigo[c]; }

bool carregaAbreviaturas(std::string_view caminho) {
    auto& tabela = abreviaturas();
    // Cleared before opening, so a missing file leaves an empty table, not the old one.
    tabela.clear();
    plat::ArquivoTexto arq;
    if (!arq.abre(caminho)) return false;
    std::string linha;
    while (arq.proxima(linha)) {
        std::string_view l = apara(linha);
        if (l.empty() || l.front() == ';') continue;
        if (static_cast<int>(tabela.size()) >= kMaxAbreviaturas) continue;
        TAbreviatura a;
        const auto igual = l.find('=');
        if (igual == std::string_view::npos) {
            // With no key, this entry can't be found by buscaAbreviatura, yet it counts towards
            // the limit and numeroAbreviaturas.
            a.expansao = std::string(l.substr(0, 999));
        } else {
            a.chave = maiusculas(apara(l.substr(0, igual)));
            a.expansao = std::string(apara(l.substr(igual + 1).substr(0, 999)));
        }
        tabela.push_back(std::move(a));
    }
    return true;
}

int numeroAbreviaturas() { return static_cast<int>(abreviaturas().size()); }

std::string buscaAbreviatura(std::string_view palavra) {
    const std::string chave = maiusculas(palavra);
    if (chave.empty()) return "";
    // A linear search: the earliest line wins when a key is repeated. An entry with an empty
    // expansion looks the same to callers as a missing one.
    for (const TAbreviatura& a : abreviaturas())
        if (a.chave == chave) return a.expansao;
    return "";
}

// ---- numbers ------------------------------------------------------------------------------

std::string centenaPorExtenso(std::string_view d) {
    if (d.size() != 3) return "";
    const int h = d[0] - '0', t = d[1] - '0', u = d[2] - '0';
    if (h < 0 || h > 9 || t < 0 || t > 9 || u < 0 || u > 9) return "";
    if (h == 0 && t == 0 && u == 0) return "";
    if (h == 1 && t == 0 && u == 0) return "cem";
    std::string r;
    if (h != 0) {
        r += kCentenas[h];
        if (t == 0 && u == 0) return r;
        // Reached only when something follows, so "300" ends at "trezentos" and "342" goes on to
        // "trezentos e quarenta e dois".
        r += " e ";
    }
    if (t == 1) return r += kDezAVinte[u];
    if (t != 0) {
        r += kDezenas[t];
        if (u == 0) return r;
        r += " e ";
    }
    if (u != 0) r += kUnidades[u];
    return r;
}

std::string grupoPorExtenso(std::string_view digitos15, int grupo) {
    if (grupo < 0 || grupo > 4 || digitos15.size() != 15) return "";
    const std::string_view g = digitos15.substr(static_cast<size_t>(grupo) * 3, 3);
    std::string r = centenaPorExtenso(g);
    // A zero group gets no scale word. For group 2, "002" gives "dois" plus a space plus "milhões
    // "; group 4 has an empty scale and so no trailing space.
    if (g != "000" && !kEscalaSingular[grupo].empty()) {
        r += ' ';
        r += g == "001" ? kEscalaSingular[grupo] : kEscalaPlural[grupo];
    }
    return r;
}

std::string cardinalPorExtenso(int64_t valor) {
    // Negation is done unsigned because the lowest int64_t has no positive counterpart; the
    // remainder then fits fifteen digits, and -5 gives "menos cinco".
    if (valor < 0) {
        // Not produced by the text scan; said as a negative rather than misread.
        const uint64_t absoluto = 0 - static_cast<uint64_t>(valor);
        return "menos " + cardinalPorExtenso(static_cast<int64_t>(absoluto % 1000000000000000ULL));
    }
    if (valor == 0) return "zero";
    std::string digitos = std::to_string(valor);
    if (digitos.size() < 15) digitos.insert(0, 15 - digitos.size(), '0');
    digitos = digitos.substr(digitos.size() - 15);
    std::string grupos[5];
    int menor = -1;
    for (int g = 0; g < 5; ++g) {
        grupos[g] = grupoPorExtenso(digitos, g);
        if (!grupos[g].empty()) menor = g;
    }
    std::string r;
    for (int g = 0; g < 5; ++g) {
        // "e " goes before the last non-zero group, unless it is also the first: 1002000 gives "um
        // milhão e dois mil ".
        if (g == menor && !r.empty()) r += "e ";
        r += grupos[g];
    }
    // 1234 is built as "um mil e duzentos e trinta e quatro" and loses its "um ". The second test
    // spares "um milhão", which begins with the same letters.
    if (r.starts_with("um mil") && !r.starts_with("um milh")) r.erase(0, 3);
    return r;
}

std::string feminino(std::string_view palavra, char genero) {
    std::string r(palavra);
    // Swapping the last letter is enough because the ordinal words here end in "o": "primeiro"
    // becomes "primeira".
    if (genero == 'f' && !r.empty()) r.back() = 'a';
    return r;
}

std::string ordinalPorExtenso(char genero, int64_t valor) {
    // kOrdMilhar can say one thousand but not a multiple, so 2000 and above fall back to
    // cardinals.
    if (valor >= 2000 || valor < 0) return cardinalPorExtenso(valor);
    if (valor == 0) return "zero";
    const std::string_view* tabelas[4] = {kOrdUnidades, kOrdDezenas, kOrdCentenas, nullptr};
    std::string r;
    // Takes digits from the units up and puts each word in front: 121 grows from "primeiro" to
    // "vigésimo primeiro" to "centésimo vigésimo primeiro". Zero digits add nothing, and the null
    // entry is not read because casa 3 uses kOrdMilhar.
    for (int casa = 0; casa < 4 && valor > 0; ++casa, valor /= 10) {
        const int d = static_cast<int>(valor % 10);
        if (d == 0) continue;
        const std::string_view palavra = casa < 3 ? tabelas[casa][d] : kOrdMilhar;
        std::string f = feminino(palavra, genero);
        r = r.empty() ? f : f + " " + r;
    }
    return r;
}

namespace {

// The run of digits and hyphens last looked at, so that a long run read as
// several numbers is scanned once, not once per number.
struct Corrida {
    // Positions in one particular text, so a Corrida can't be shared between texts. The zero
    // defaults form an empty run, which forces a scan at first use.
    int inicio = 0, fim = 0;  // 1-based, fim just past the run
    bool temHifen = false;
};

std::string leNumero(std::string_view t, int& p, Corrida& corrida) {
    if (!ehDigito(car(t, p))) return "";
    // A run of 20 digits starting with 1 is read as 15 and then 5; the second call finds p inside
    // the known run and skips the scan.
    if (p < corrida.inicio || p >= corrida.fim) {
        corrida = Corrida{p, p, false};
        while (ehDigito(car(t, corrida.fim)) || car(t, corrida.fim) == '-') {
            corrida.temHifen |= car(t, corrida.fim) == '-';
            ++corrida.fim;
        }
    }
    // A run of digits and hyphens (a telephone number) is read digit by digit.
    const int fim = corrida.fim;
    // The whole run is used up here, a closing hyphen included: "12-3" gives " um dois traço
    // três".
    if (corrida.temHifen) {
        std::string r;
        for (; p < fim; ++p) {
            r += ' ';
            const int c = car(t, p);
            r += c == '-' ? "traço"_cp : kUnidades[c - '0'];
        }
        return r;
    }
    std::string prefixo;
    // Leading zeros are spoken one by one, leaving the last digit for the value: "007" gives "zero
    // zero sete" and "0" gives "zero". Ordinals drop this prefix.
    while (car(t, p) == '0' && ehDigito(car(t, p + 1))) {
        prefixo += "zero ";
        ++p;
    }
    uint64_t valor = 0;
    while (valor < kLimiteDigitos) {
        const int c = car(t, p);
        if (ehDigito(c)) {
            valor = valor * 10 + static_cast<uint64_t>(c - '0');
            ++p;
        } else if (c == '.' && ehDigito(car(t, p + 1)) && ehDigito(car(t, p + 2)) &&
                   ehDigito(car(t, p + 3)) && !ehDigito(car(t, p + 4))) {
            // Exactly three digits must follow the dot: "1.234" is 1234, while in "3.1415" the
            // number ends at 3 and preprocessa reads the dot as "ponto".
            ++p;  // thousands separator
        } else {
            break;
        }
    }
    const int c1 = car(t, p), c2 = car(t, p + 1), c3 = car(t, p + 2);
    // Moves p past the ordinal ending, its dot included, so that dot doesn't reach the output as a
    // full stop. The plural "s" goes on the last word: "2as." gives "segundas".
    const auto ordinal = [&](char genero, int avanco, bool plural) {
        p += avanco;
        std::string r = ordinalPorExtenso(genero, static_cast<int64_t>(valor));
        if (plural) r += 's';
        return r;
    };
    if (c1 == 186) return ordinal('m', 1, false);
    if (c1 == 170) return ordinal('f', 1, false);
    if (c1 == 'o' && c2 == '.') return ordinal('m', 2, false);
    if (c1 == 'a' && c2 == '.') return ordinal('f', 2, false);
    if (c1 == 'o' && c2 == 's' && c3 == '.') return ordinal('m', 3, true);
    if (c1 == 'a' && c2 == 's' && c3 == '.') return ordinal('f', 3, true);
    return prefixo + cardinalPorExtenso(static_cast<int64_t>(valor));
}

}  // namespace

std::string leNumero(std::string_view t, int& p) {
    Corrida corrida;
    return leNumero(t, p, corrida);
}

// ---- words --------------------------------------------------------------------------------------

std::string lePalavra(std::string_view t, int& p) {
    const int inicio = p;
    bool sigla = true;
    while (ehLetra(car(t, p))) {
        // sigla stays true while the letters are consonants, so "PT" is spelled "pêtê" but "casa"
        // is kept as it is.
        sigla &= ehConsoante(car(t, p));
        ++p;
        // One hyphen after a letter stays in the word, so a compound is read whole; it doesn't
        // affect sigla.
        if (car(t, p) == '-') ++p;
    }
    const std::string_view palavra = t.substr(static_cast<size_t>(inicio - 1),
                                              static_cast<size_t>(p - inicio));
    if (!sigla || palavra.empty()) return std::string(palavra);
    // With "DR" in the table, "Dr" before a dot comes back unspelled, because preprocessa needs
    // the plain word to look up the expansion.
    if (car(t, p) == '.' && !buscaAbreviatura(palavra).empty()) return std::string(palavra);
    std::string r;
    for (char c : palavra) r += nomeCaractere(static_cast<unsigned char>(c));
    return r;
}

std::string preprocessa(std::string_view entrada) {
    std::string_view t = entrada;
    // A lone character is replaced by its name, which is then scanned as ordinary text; without
    // this a single space or comma would pass as punctuation.
    if (entrada.size() == 1) {
        t = nomeCaractere(static_cast<unsigned char>(entrada[0]));
        if (t.empty()) return "";
    }
    std::string r;
    const int n = static_cast<int>(t.size());
    Corrida corrida;
    int p = 1;
    while (p <= n) {
        const int c = car(t, p);
        if (c == '-' && car(t, p - 1) == ' ' && car(t, p + 1) == ' ') {
            r += ',';
            ++p;
        } else if (c == '-' && ehDigito(car(t, p + 1))) {
            // lePalavra has already taken a hyphen that directly follows a letter, so this one
            // reads as a minus sign.
            r += "menos ";
            ++p;
        } else if (ehDigito(c)) {
            r += leNumero(t, p, corrida);
            r += ' ';
            // Decimal parts: "3,14" gives "três vírgula quatorze " and "3,05" gives "três vírgula
            // zero cinco ". It loops because several parts may follow, as in "1.2.3".
            while ((car(t, p) == ',' || car(t, p) == '.') && ehDigito(car(t, p + 1))) {
                r += car(t, p) == ',' ? "vírgula "_cp : "ponto ";
                ++p;
                r += leNumero(t, p, corrida);
                r += ' ';
            }
        } else if (ehLetra(c)) {
            const std::string palavra = lePalavra(t, p);
            std::string expansao;
            // The dot needs a space after it; at the end of the text it stays a full stop and the
            // word isn't expanded.
            if (car(t, p) == '.' && car(t, p + 1) == ' ') expansao = buscaAbreviatura(palavra);
            if (!expansao.empty()) {
                r += expansao;
                ++p;
            } else {
                r += palavra;
            }
        } else if (c == '.' && car(t, p + 1) == '.' && car(t, p + 2) == '.') {
            // Tested before the next branch, which would say the first dot as " ponto ".
            r += "... ";
            p += 3;
        } else if (c == '.' && car(t, p + 1) != -1 && car(t, p + 1) != ' ') {
            // A dot with text right behind it is spoken: "a.b" gives "a ponto bê".
            r += " ponto ";
            ++p;
        } else if (ehPontuacaoMantida(c)) {
            r += static_cast<char>(c);
            ++p;
        } else if (c == 9 || c == 10 || c == 13) {
            ++p;
        } else {
            // A character without a name leaves just the two spaces, which keep its neighbours
            // apart; "%" gives " porcento ".
            r += ' ';
            r += nomeCaractere(static_cast<unsigned char>(c));
            r += ' ';
            ++p;
        }
    }
    return r;
}

}  // namespace tts
