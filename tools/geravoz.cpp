// Generates the recorded voice data with espeak-ng's Brazilian Portuguese
// voice: the syllable unit databases (.IND/.DIF), the letter and word
// recordings, the console's named sounds and the dial tones.
//
//   geravoz SOM_DIR      writes SOM_DIR/difones/* and SOM_DIR/letras/*
//
// The unit databases differ in the rate their units are rendered at:
// DIFONES1 slow, DIFONES2 the default pace, DIFONES3 fast.
//
// Every unit is rendered inside a short carrier word and cut out at the
// phoneme positions espeak-ng reports, so it carries no utterance-final
// lengthening; then it is low-passed and halved to 11025 Hz, trimmed, levelled
// and stored as 8-bit unsigned samples. Rendering is serial (the library is
// not thread-safe) and deterministic.
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/opcoes.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTaxaEspeak = 22050;
constexpr int kTaxa = 11025;

// ---- rendering ----

struct Fonema {
    std::string nome;
    int amostra;  // position in the rendered samples
};

std::vector<int16_t> pcm;
std::vector<Fonema> fonemas;

int recebe(short* amostras, int n, espeak_EVENT* e) {
    if (amostras && n > 0) pcm.insert(pcm.end(), amostras, amostras + n);
    for (; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type != espeakEVENT_PHONEME) continue;
        char nome[9] = {};
        std::memcpy(nome, e->id.string, 8);
        fonemas.push_back({nome, e->sample});
    }
    return 0;
}

void sintetiza(const std::string& texto, int velocidade) {
    pcm.clear();
    fonemas.clear();
    espeak_SetParameter(espeakRATE, velocidade, 0);
    espeak_Synth(texto.c_str(), texto.size() + 1, 0, POS_CHARACTER, 0,
                 espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
    espeak_Synchronize();
}

bool pausa(const Fonema& f) { return f.nome.empty() || f.nome[0] == '_'; }

std::vector<float> trecho(int inicio, int fim) {
    inicio = std::clamp(inicio, 0, static_cast<int>(pcm.size()));
    fim = std::clamp(fim, inicio, static_cast<int>(pcm.size()));
    return std::vector<float>(pcm.begin() + inicio, pcm.begin() + fim);
}

// ---- signal ----

// Windowed-sinc low-pass below the new Nyquist frequency, then every other sample.
std::vector<float> reduzMetade(const std::vector<float>& x) {
    constexpr int kMeio = 32;
    static const std::vector<double> h = [] {
        std::vector<double> c(2 * kMeio + 1);
        const double corte = 4800.0 / kTaxaEspeak;  // of the sample rate
        double soma = 0;
        for (int i = -kMeio; i <= kMeio; ++i) {
            const double s = i == 0 ? 2 * corte : std::sin(2 * M_PI * corte * i) / (M_PI * i);
            const double w = 0.42 + 0.5 * std::cos(M_PI * i / kMeio) + 0.08 * std::cos(2 * M_PI * i / kMeio);
            c[static_cast<std::size_t>(i + kMeio)] = s * w;
            soma += s * w;
        }
        for (double& v : c) v /= soma;
        return c;
    }();
    std::vector<float> y;
    y.reserve(x.size() / 2 + 1);
    const int n = static_cast<int>(x.size());
    for (int i = 0; i < n; i += 2) {
        double acc = 0;
        for (int k = -kMeio; k <= kMeio; ++k) {
            const int j = i - k;
            if (j >= 0 && j < n) acc += h[static_cast<std::size_t>(k + kMeio)] * x[static_cast<std::size_t>(j)];
        }
        y.push_back(static_cast<float>(acc));
    }
    return y;
}

// Trims quiet ends; up to manterInicio quiet samples before the sound are
// kept (the closure before a stop's burst is part of the consonant).
void aparaSilencio(std::vector<float>& x, float limiarRelativo, std::size_t manterInicio) {
    float pico = 0;
    for (float v : x) pico = std::max(pico, std::fabs(v));
    if (pico <= 0) { x.clear(); return; }
    const float limiar = pico * limiarRelativo;
    std::size_t a = 0, b = x.size();
    while (a < b && std::fabs(x[a]) < limiar) ++a;
    while (b > a && std::fabs(x[b - 1]) < limiar) --b;
    a -= std::min(a, manterInicio);
    x = std::vector<float>(x.begin() + static_cast<long>(a), x.begin() + static_cast<long>(b));
}

// Brings the loudness (RMS) to a common level without clipping; fades the
// edges so joined units do not click.
void nivela(std::vector<float>& x, float alvoRms) {
    if (x.empty()) return;
    double soma = 0;
    float pico = 0;
    for (float v : x) { soma += double(v) * v; pico = std::max(pico, std::fabs(v)); }
    const double rms = std::sqrt(soma / x.size());
    if (rms <= 0) return;
    const double ganho = std::min(alvoRms / rms, 31000.0 / pico);
    for (float& v : x) v = static_cast<float>(v * ganho);
    const std::size_t borda = std::min<std::size_t>(44, x.size() / 4);
    for (std::size_t i = 0; i < borda; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(borda);
        x[i] *= f;
        x[x.size() - 1 - i] *= f;
    }
}

std::vector<uint8_t> paraOitoBits(const std::vector<float>& x) {
    std::vector<uint8_t> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        y[i] = static_cast<uint8_t>(std::clamp(std::lround(x[i] / 256.0f) + 128, 0L, 255L));
    return y;
}

std::vector<uint8_t> acabamento(std::vector<float> x22, float alvoRms, std::size_t manterInicio = 0) {
    std::vector<float> x = reduzMetade(x22);
    aparaSilencio(x, 0.02f, manterInicio);
    nivela(x, alvoRms);
    return paraOitoBits(x);
}

// ---- the unit inventory ----

enum class Forma { silaba, consoanteInicial, consoanteFinal };

struct Unidade {
    std::string nome;     // index name, upper case
    std::string fonemas;  // espeak-ng phoneme mnemonics of the unit
    Forma forma;
};

struct Par { const char* nome; const char* fonema; };

const Par kAtaques[] = {
    {"", ""}, {"B", "b"}, {"K", "k"}, {"D", "d"}, {"F", "f"}, {"G", "g"}, {"J", "Z"},
    {"L", "l"}, {"LH", "l^"}, {"M", "m"}, {"N", "n"}, {"NH", "n^"}, {"P", "p"},
    {"R", "*"}, {"RR", "R"}, {"S", "s"}, {"T", "t"}, {"V", "v"}, {"X", "S"}, {"Z", "z"},
    {"KW", "kw"}, {"GW", "gw"},
};

struct Nucleo { const char* vogal; const char* sufixo; const char* fonema; };
const Nucleo kNucleos[] = {
    {"A", "", "a"}, {"E", "", "E"}, {"I", "", "i"}, {"O", "", "O"}, {"U", "", "u"},
    {"A", "CIRC", "&"}, {"E", "CIRC", "e"}, {"I", "CIRC", "i"}, {"O", "CIRC", "o"}, {"U", "CIRC", "u"},
    // The nasal vowels as espeak-ng's own Brazilian voice says them: its
    // plain e~ i~ o~ u~ come out nearly oral.
    {"A", "TIL", "&~"}, {"E", "TIL", "eIN"}, {"I", "TIL", "iN"}, {"O", "TIL", "oN"}, {"U", "TIL", "u~N"},
};

// A nasal vowel with its glide, as espeak-ng says bem, mãe, põe, muito, pão:
// its eIN already ends in the glide.
std::string nasalComSemivogal(const std::string& vogal, char semivogal) {
    if (semivogal == 'Y') {
        if (vogal == "E") return "eIN";
        if (vogal == "I") return "iN";
        if (vogal == "A") return "&~j";
        return (vogal == "O" ? "o~" : "u~") + std::string("j");
    }
    if (vogal == "A") return "&U~";
    if (vogal == "E") return "eINU";
    return (vogal == "I" ? "iN" : vogal == "O" ? "oN" : "u~N") + std::string("U");
}

std::vector<Unidade> inventario() {
    std::vector<Unidade> u;
    for (const Par& a : kAtaques)
        for (const Nucleo& n : kNucleos) {
            std::string f = a.fonema;
            // t and d before i are affricates in Brazilian Portuguese.
            if (std::string(n.vogal) == "I" && (f == "t" || f == "d")) f = f == "t" ? "tS" : "dZ";
            u.push_back({std::string("$") + a.nome + n.vogal + n.sufixo, f + "'" + n.fonema, Forma::silaba});
        }
    // Vowel + glide, in the three variants.
    for (const Nucleo& n : kNucleos)
        for (const char* g : {"Y", "W"}) {
            const bool til = std::string(n.sufixo) == "TIL";
            const std::string f = til ? nasalComSemivogal(n.vogal, g[0])
                                      : n.fonema + std::string(g[0] == 'Y' ? "j" : "w");
            u.push_back({std::string("$") + n.vogal + g + n.sufixo, "'" + f, Forma::silaba});
        }
    u.push_back({"$Y", "'i", Forma::silaba});
    u.push_back({"$YW", "'iw", Forma::silaba});
    u.push_back({"$WY", "'uj", Forma::silaba});
    u.push_back({"$W", "'u", Forma::silaba});
    // Lone consonants: heads of clusters (with a short release) and codas.
    for (const Par& a : kAtaques) {
        const std::string nome = a.nome;
        if (nome.empty()) continue;
        if (nome == "S" || nome == "R" || nome == "RR" || nome == "Z")
            u.push_back({"$" + nome, a.fonema, Forma::consoanteFinal});
        else
            u.push_back({"$" + nome, a.fonema, Forma::consoanteInicial});
    }
    u.push_back({"$NN", "n", Forma::consoanteFinal});
    return u;
}

// Renders a unit in its carrier and cuts it out.
std::vector<uint8_t> rendeUnidade(const Unidade& u, int velocidade) {
    // The unit starts the carrier (a coda follows a vowel); the carrier ends
    // in an unstressed syllable, so the unit has no final lengthening.
    std::string texto;
    switch (u.forma) {
    case Forma::silaba: texto = "[[" + u.fonemas + "t@]]"; break;
    case Forma::consoanteInicial: texto = "[[" + u.fonemas + "@t@]]"; break;
    case Forma::consoanteFinal: texto = "[['a" + u.fonemas + "t@]]"; break;
    }
    sintetiza(texto, velocidade);
    std::vector<Fonema> f;
    for (const Fonema& x : fonemas)
        if (!pausa(x)) f.push_back(x);
    // The carrier ends in t @: the unit ends where that t begins.
    if (f.size() < 3 || f[f.size() - 2].nome != "t" || f.back().nome != "@") return {};
    const int fimCarregador = f[f.size() - 2].amostra;
    int inicio = f[u.forma == Forma::consoanteFinal ? 1 : 0].amostra, fim = fimCarregador;
    if (u.forma == Forma::consoanteInicial) {
        // The consonant and the first 15 ms of the neutral vowel that releases it.
        const int vogal = f[f.size() - 3].amostra;
        fim = std::min(fimCarregador, vogal + kTaxaEspeak * 15 / 1000);
    }
    // A stop keeps up to 30 ms of the quiet closure before its burst.
    const bool comConsoante = u.fonemas[0] != '\'';
    const std::size_t fechamento = comConsoante && u.forma != Forma::consoanteFinal ? kTaxa * 3 / 100 : 0;
    return acabamento(trecho(inicio, fim), u.forma == Forma::silaba ? 5500.0f : 3500.0f, fechamento);
}

void escreveArquivo(const fs::path& p, const std::vector<uint8_t>& dados) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(dados.data()), static_cast<std::streamsize>(dados.size()));
    if (!f) throw std::runtime_error("cannot write " + p.string());
}

void geraBanco(const fs::path& dir, const std::string& base, int velocidade) {
    std::map<std::string, std::vector<uint8_t>> unidades;  // sorted by name, byte order
    for (const Unidade& u : inventario()) {
        auto som = rendeUnidade(u, velocidade);
        if (som.empty() || som.size() > 63956) throw std::runtime_error("bad unit " + u.nome);
        unidades[u.nome] = std::move(som);
    }
    std::vector<uint8_t> ind, dif;
    for (const auto& [nome, som] : unidades) {
        uint8_t r[15] = {};
        r[0] = static_cast<uint8_t>(nome.size());
        std::memcpy(r + 1, nome.data(), nome.size());
        const auto n = static_cast<uint16_t>(som.size());
        const auto off = static_cast<uint32_t>(dif.size());
        r[9] = n & 0xFF; r[10] = n >> 8;
        for (int i = 0; i < 4; ++i) r[11 + i] = static_cast<uint8_t>(off >> (8 * i));
        ind.insert(ind.end(), r, r + 15);
        dif.insert(dif.end(), som.begin(), som.end());
    }
    escreveArquivo(dir / (base + ".IND"), ind);
    escreveArquivo(dir / (base + ".DIF"), dif);
    std::cout << base << ": " << unidades.size() << " units, " << dif.size() << " bytes\n";
}

// ---- recordings ----

std::vector<uint8_t> wav(const std::vector<uint8_t>& amostras) {
    const auto n = static_cast<uint32_t>(amostras.size());
    std::vector<uint8_t> w(44 + amostras.size());
    auto u32 = [&](int off, uint32_t v) { for (int i = 0; i < 4; ++i) w[off + i] = static_cast<uint8_t>(v >> (8 * i)); };
    auto u16 = [&](int off, uint16_t v) { w[off] = v & 0xFF; w[off + 1] = static_cast<uint8_t>(v >> 8); };
    std::memcpy(&w[0], "RIFF", 4); u32(4, n + 36); std::memcpy(&w[8], "WAVE", 4);
    std::memcpy(&w[12], "fmt ", 4); u32(16, 16); u16(20, 1); u16(22, 1); u32(24, kTaxa);
    u32(28, kTaxa); u16(32, 1); u16(34, 8); std::memcpy(&w[36], "data", 4); u32(40, n);
    std::copy(amostras.begin(), amostras.end(), w.begin() + 44);
    return w;
}

std::vector<uint8_t> falaTexto(const std::string& textoUtf8, int velocidade) {
    sintetiza(textoUtf8, velocidade);
    return acabamento(trecho(0, static_cast<int>(pcm.size())), 5500.0f);
}

// Spoken names of the characters, codes 32..126 and 161..220 (UTF-8).
const char* const kNomes32[] = {
    "espaço", "exclamação", "aspas", "sustenido", "cifrão", "porcento", "é comercial",
    "apóstrofo", "abre parênteses", "fecha parênteses", "asterisco", "mais", "vírgula",
    "traço", "ponto", "barra", "zéro", "um", "dois", "três", "quatro", "cinco", "seis",
    "séte", "oito", "nóve", "dois pontos", "ponto e vírgula", "menor que", "igual",
    "maior que", "interrogação", "arrôba", "a", "bê", " sê", " dê", "é", "éfe", "jê",
    "agá", "i", "jóta", "cá", "éle", "ême", "êne", "ó", "pê", "quê", "érre", "ésse", "tê",
    "u", "vê", "dábliu", "xis", "ípsilon", "zê", "abre colchete", "barra invertida",
    "fecha colchete", "circunflexo", "sublinhado", "crase", "a", "bê", " sê", " dê", "é",
    "éfe", "jê", "agá", "i", "jota", "cá", "éle", "ême", "ene", "ó", "pê", "quê", "érre",
    "ésse", "tê", "u", "vê", "dábliu", "xis", "ípsilon", "zê", "abre chave",
    "barra vertical", "fecha chave", "til"};
const char* const kNomes161[] = {
    "exclamação reversa", "centavos de dólar", "libras", "símbolo de moeda", "iene",
    "barra interrompida", "parágrafo", "trema", "copyright", "ordinal feminino",
    "Aspas esquerdas", "negação", "hífen", "Marca registrada", "mácron", "grau",
    "mais ou menos", "elevado ao quadrado", "elevado ao cubo", "acento agudo", "mi", "pi",
    "ponto no meio", "cedilha", "expoente um", "ordinal masculino", "aspas direitas",
    "um quarto", "um meio", "três quartos", "interrogação reversa", "A grave", "A agudo",
    "A circunflexo", "A com til", "A com trema", "A bola", "A É", "Cê cedilha", "É grave",
    "É agudo", "É circunflexo", "É com trema", "I grave", "I agudo", "I circunflexo",
    "I com trema", "Dê cortado", "N com til", "Ó grave", "Ó agudo", "Ó circunflexo",
    "Ó com til", "Ó tremado", "vezes", "Ó cortado", "U grave", "U agudo", "U circunflexo",
    "U com trema"};
static_assert(std::size(kNomes32) == 95 && std::size(kNomes161) == 60);

std::string nomeCaractere(int c) {
    if (c == 13) return "enter";  // the line editor echoes the Enter key as this character
    if (c >= 224 && c <= 255) c -= 32;
    if (c >= 32 && c <= 126) return kNomes32[c - 32];
    if (c >= 161 && c <= 220) return kNomes161[c - 161];
    return "";
}

// Example words for the letters' phonetic sounds.
const char* const kFoneticos[] = {
    "abelha", "bola", "casa", "dado", "elefante", "faca", "gato", "hotel", "igreja",
    "janela", "kiwi", "lua", "macaco", "navio", "ovo", "pato", "queijo", "rato", "sapo",
    "tatu", "uva", "vaca", "washington", "xícara", "iate", "zebra"};

struct Gravacao { const char* arquivo; const char* texto; };
constexpr std::size_t kFrasesDoConsole = 9;  // the first entries below
const Gravacao kPalavras[] = {
    // console events
    {"_zero", "zero"}, {"_MENOS", "menos"}, {"_DEL", "apagado"},
    {"_APFCPO", "apagado até o fim do campo"}, {"_APICPO", "apagado até o início do campo"},
    {"_CPOAPA", "campo apagado"}, {"_FALACI", "eco ligado"}, {"_FALDLG", "eco desligado"},
    {"_VELOC", "velocidade?"},
    // ("_zero" above is also the number word.)
    // numbers
    {"_um", "um"}, {"_uma", "uma"}, {"_dois", "dois"}, {"_duas", "duas"}, {"_tres", "três"},
    {"_quatro", "quatro"}, {"_cinco", "cinco"}, {"_seis", "seis"}, {"_sete", "sete"},
    {"_oito", "oito"}, {"_nove", "nove"}, {"_dez", "dez"}, {"_onze", "onze"}, {"_doze", "doze"},
    {"_treze", "treze"}, {"_quatorz", "quatorze"}, {"_quinze", "quinze"},
    {"_dezesse", "dezesseis"}, {"_dezeset", "dezessete"}, {"_dezoito", "dezoito"},
    {"_dezenov", "dezenove"}, {"_vinte", "vinte"}, {"_trinta", "trinta"},
    {"_quarent", "quarenta"}, {"_cinquen", "cinquenta"}, {"_sessent", "sessenta"},
    {"_setenta", "setenta"}, {"_oitenta", "oitenta"}, {"_noventa", "noventa"},
    {"_cem", "cem"}, {"_cento", "cento"}, {"_duzento", "duzentos"}, {"_trezent", "trezentos"},
    {"_quatroc", "quatrocentos"}, {"_quinhen", "quinhentos"}, {"_seiscen", "seiscentos"},
    {"_setecen", "setecentos"}, {"_oitocen", "oitocentos"}, {"_novecen", "novecentos"},
    {"_mil", "mil"}, {"_milhao", "milhão"}, {"_milhoes", "milhões"}, {"_bilhao", "bilhão"},
    {"_bilhoes", "bilhões"}, {"_trilhao", "trilhão"}, {"_trilhoe", "trilhões"}, {"_e", "e"},
    // time and date
    {"_hora", "hora"}, {"_horas", "horas"}, {"_minuto", "minuto"}, {"_minutos", "minutos"},
    {"_primeir", "primeiro"}, {"_de", "de"},
    {"_Domingo", "domingo"}, {"_Segunda", "segunda"}, {"_Terca", "terça"},
    {"_Quarta", "quarta"}, {"_Quinta", "quinta"}, {"_Sexta", "sexta"}, {"_Sabado", "sábado"},
    {"_Janeiro", "janeiro"}, {"_Feverei", "fevereiro"}, {"_Marco", "março"},
    {"_Abril", "abril"}, {"_Maio", "maio"}, {"_Junho", "junho"}, {"_Julho", "julho"},
    {"_Agosto", "agosto"}, {"_Setembr", "setembro"}, {"_Outubro", "outubro"},
    {"_Novembr", "novembro"}, {"_Dezembr", "dezembro"},
};

std::vector<uint8_t> tomDuplo(double f1, double f2) {
    const int n = kTaxa * 15 / 100;  // 150 ms
    std::vector<uint8_t> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kTaxa;
        const double borda = std::min({1.0, i / 55.0, (n - 1 - i) / 55.0});
        const double v = borda * (std::sin(2 * M_PI * f1 * t) + std::sin(2 * M_PI * f2 * t)) * 0.45;
        s[static_cast<std::size_t>(i)] = static_cast<uint8_t>(std::clamp(std::lround(v * 127) + 128, 0L, 255L));
    }
    return s;
}

// Names and console phrases at a clear pace; number, time and date words a
// little faster, since they are strung together, yet slow enough for the
// slowest speed (there is one set of recordings for every speed).
void geraLetras(const fs::path& dir, int velocidade, int velocidadeNumeros) {
    int n = 0;
    for (int c = 1; c <= 255; ++c) {
        const std::string nome = nomeCaractere(c);
        if (nome.empty()) continue;
        escreveArquivo(dir / std::string("_").append(std::to_string(c)).append(".wav"), wav(falaTexto(nome, velocidade)));
        ++n;
    }
    // The line editor asks for these by the upper-case letter's code.
    for (int l = 0; l < 26; ++l) {
        const std::string frase = nomeCaractere('a' + l) + ", de " + kFoneticos[l];
        escreveArquivo(dir / std::string("_FON").append(std::to_string('A' + l)).append(".wav"), wav(falaTexto(frase, velocidade)));
    }
    for (std::size_t i = 0; i < std::size(kPalavras); ++i) {
        const Gravacao& g = kPalavras[i];
        const int v = i < kFrasesDoConsole ? velocidade : velocidadeNumeros;
        escreveArquivo(dir / (std::string(g.arquivo) + ".wav"), wav(falaTexto(g.texto, v)));
    }
    const char* teclas = "123456789X0#";
    const double linhas[] = {697, 770, 852, 941}, colunas[] = {1209, 1336, 1477};
    for (int i = 0; i < 12; ++i)
        escreveArquivo(dir / (std::string("dtmf_") + teclas[i] + ".wav"),
                       wav(tomDuplo(linhas[i / 3], colunas[i % 3])));
    std::cout << "letters: " << n << " character names, 26 phonetic letters, "
              << std::size(kPalavras) << " words, 12 dial tones\n";
}

}  // namespace

int main(int argc, char** argv) {
    static const plat::Programa kGeravoz = {"geravoz",
        "Uso: geravoz PASTA_SOM\n"
        "Grava com o espeak-ng a voz gravada (banco de sílabas, letras, palavras e tons)\n"
        "em PASTA_SOM/difones e PASTA_SOM/letras. Ferramenta da compilação.\n"
        "\n"
        "  --help        mostra esta ajuda\n"
        "  --version     mostra a versão\n"};
    plat::LinhaDeComando linha;
    if (auto fim = plat::leLinhaDeComando(argc, argv, kGeravoz, {}, linha)) return *fim;
    if (linha.argumentos.size() != 1) return plat::erroDeUso(kGeravoz, "falta a PASTA_SOM");
    try {
        const fs::path som = linha.argumentos[0];
        fs::create_directories(som / "difones");
        fs::create_directories(som / "letras");
        if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                              espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT) != kTaxaEspeak ||
            espeak_SetVoiceByName("pt-br") != EE_OK) {
            std::cerr << "geravoz: espeak-ng with the pt-br voice is not available\n";
            return 1;
        }
        espeak_SetSynthCallback(recebe);
        geraBanco(som / "difones", "DIFONES1", 200);
        geraBanco(som / "difones", "DIFONES2", 240);
        geraBanco(som / "difones", "DIFONES3", 330);  // the fast speeds, played at their own rate
        geraLetras(som / "letras", 200, 230);
        espeak_Terminate();
    } catch (const std::exception& e) {
        std::cerr << "geravoz: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
