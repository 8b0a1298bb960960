// Generates the diphone voice br4.voz with espeak-ng's Brazilian Portuguese
// voice, for the project's diphone synthesizer.
//
//   geradifones DIPHONE_LIST OUT.voz
//
// DIPHONE_LIST is the engine's portug.dfn ("A-B" a line, ';' comments). Each
// diphone is rendered inside a short carrier word at a steady pitch, and cut
// from the middle of its first phoneme to the middle of its second (in a stop,
// at the quietest point of the closure) at the phoneme positions espeak-ng
// reports. Pitch marks are found on the waveform; the ends of all diphones of
// a phoneme are brought to that phoneme's common level. Rendering is serial
// and deterministic: the same list gives the same bytes.
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "mbrola/difones/formato.h"
#include "mbrola/difones/reamostra.h"
#include "platform/opcoes.h"

namespace {

constexpr int kTaxaEspeak = 22050;
constexpr int kTaxa = 16000;
// espeak-ng's own pitch setting (0..100; about 89 Hz): its spectra at higher
// settings are further from its usual voice than a pitch raised by overlap-add.
constexpr int kTomEspeak = 50;
constexpr int kMargem = kTaxa / 50;   // 20 ms kept beyond each end for the windows
constexpr int kSilencio = kTaxa / 50; // half of a pause diphone: 20 ms
constexpr int kEnchimento = kTaxa * 6 / 100;  // zeros around each rendering

// ---- the phoneme set ----

struct Fonema {
    const char* nome;    // br4
    const char* espeak;  // espeak-ng mnemonics
    int eventos;         // phoneme events espeak-ng reports for them
    enum Classe { silencio, vogal, glide, coda, oclusiva, consoante } classe;
};

// br4 -> espeak-ng. Nasal vowels use the mnemonics that sound nasal in pt-br
// (a vowel and the nasal element N); m2 is the nasal glide of "falam".
const Fonema kFonemas[] = {
    {"_", "", 0, Fonema::silencio},
    {"p", "p", 1, Fonema::oclusiva}, {"b", "b", 1, Fonema::oclusiva},
    {"t", "t", 1, Fonema::oclusiva}, {"d", "d", 1, Fonema::oclusiva},
    {"k", "k", 1, Fonema::oclusiva}, {"g", "g", 1, Fonema::oclusiva},
    {"f", "f", 1, Fonema::consoante}, {"v", "v", 1, Fonema::consoante},
    {"s", "s", 1, Fonema::consoante}, {"s2", "s", 1, Fonema::coda},
    {"z", "z", 1, Fonema::consoante}, {"x", "S", 1, Fonema::consoante},
    {"j", "Z", 1, Fonema::consoante}, {"h", "h", 1, Fonema::consoante},
    {"m", "m", 1, Fonema::consoante}, {"m2", "U~", 1, Fonema::coda},
    {"n", "n", 1, Fonema::consoante}, {"nh", "n^", 1, Fonema::consoante},
    {"l", "l", 1, Fonema::consoante}, {"lh", "l^", 1, Fonema::consoante},
    {"r", "*", 1, Fonema::consoante}, {"r2", "*", 1, Fonema::coda},
    {"rr", "x", 1, Fonema::consoante},
    {"a", "a", 1, Fonema::vogal}, {"an", "&~N", 2, Fonema::vogal}, {"@", "&~", 1, Fonema::vogal},
    {"e", "e", 1, Fonema::vogal}, {"ee", "E", 1, Fonema::vogal}, {"en", "eIN", 2, Fonema::vogal},
    {"i", "i", 1, Fonema::vogal}, {"in", "iN", 2, Fonema::vogal},
    {"o", "o", 1, Fonema::vogal}, {"oo", "O", 1, Fonema::vogal}, {"on", "oN", 2, Fonema::vogal},
    {"u", "u", 1, Fonema::vogal}, {"un", "u~N", 2, Fonema::vogal},
    {"w", "U", 1, Fonema::glide}, {"y", "y", 1, Fonema::glide},
};

const Fonema& fonema(const std::string& nome) {
    for (const Fonema& f : kFonemas)
        if (nome == f.nome) return f;
    throw std::runtime_error("unknown phoneme " + nome);
}

bool soaComoVogal(const Fonema& f) { return f.classe == Fonema::vogal || f.classe == Fonema::glide; }

// ---- rendering ----

std::vector<int16_t> pcm;
std::vector<int> eventos;  // sample positions of the phoneme events (pauses left out)
int fimFala = -1;          // where the final pause begins

int recebe(short* amostras, int n, espeak_EVENT* e) {
    if (amostras && n > 0) pcm.insert(pcm.end(), amostras, amostras + n);
    for (; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type != espeakEVENT_PHONEME) continue;
        if (e->id.string[0] == '_') {
            if (fimFala < 0 && !eventos.empty()) fimFala = e->sample;
            continue;
        }
        eventos.push_back(e->sample);
    }
    return 0;
}

// The carrier of a pair: the phonemes' espeak-ng text in a neutral frame, and
// how many events come before the pair.
struct Carregador {
    std::string texto;
    std::string separado;  // the same with a word break between the two phonemes
    int antes = 0;
};

std::string espeakDe(const Fonema& f, const Fonema* seguinte, const Fonema* anterior) {
    std::string s = f.espeak;
    // t and d before i are affricates in Brazilian Portuguese.
    if (seguinte && (std::string(seguinte->nome) == "i" || std::string(seguinte->nome) == "in" ||
                     std::string(seguinte->nome) == "y")) {
        if (s == "t") s = "tS";
        if (s == "d") s = "dZ";
    }
    // After a vowel the u glide is w: "U" would merge into a diphthong.
    if (std::string(f.nome) == "w" && anterior && soaComoVogal(*anterior)) s = "w";
    return s;
}

Carregador carregador(const Fonema& a, const Fonema& b) {
    const bool aVogal = a.classe == Fonema::vogal, bVogal = b.classe == Fonema::vogal;
    Carregador c;
    std::string pre, meio, pos;
    // Something must carry the stress: the pair's own vowel, else the frame's.
    bool tonica = false;
    switch (a.classe) {
    case Fonema::silencio: break;
    case Fonema::glide: pre = "p'al"; c.antes = 3; tonica = true; break;  // unstressed, as in "fale"
    case Fonema::coda:
        if (std::string(a.nome) == "m2") { pre = "p'&~"; c.antes = 2; }
        else { pre = "p'a"; c.antes = 2; }
        tonica = true;
        break;
    case Fonema::vogal: pre = "p"; c.antes = 1; break;
    default: pre = bVogal ? "a" : "'a"; c.antes = 1; tonica = !bVogal; break;
    }
    const Fonema p = fonema("p");
    const std::string ea = espeakDe(a, &b, &p), eb = espeakDe(b, nullptr, &a);
    std::string meioA = ea, meioB = eb;
    if (aVogal && !tonica) { meioA = "'" + ea; tonica = true; }
    if (bVogal && !tonica) { meioB = "'" + eb; tonica = true; }
    meio = meioA + meioB;
    switch (b.classe) {
    case Fonema::silencio: break;
    case Fonema::vogal: case Fonema::glide: case Fonema::coda: pos = tonica ? "pa" : "p'a"; break;
    default: pos = tonica ? "a" : "'a"; break;
    }
    c.texto = "[[" + pre + meio + pos + "]]";
    c.separado = b.classe == Fonema::silencio ? c.texto + " [[pa]]" : "[[" + pre + meioA + "]] [[" + meioB + pos + "]]";
    return c;
}

void sintetiza(const std::string& texto) {
    pcm.clear();
    eventos.clear();
    fimFala = -1;
    espeak_Synth(texto.c_str(), texto.size() + 1, 0, POS_CHARACTER, 0,
                 espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
    espeak_Synchronize();
}

// The rendering at 16 kHz with zeros around it; positions move along.
std::vector<float> a16k(std::vector<int>& posicoes) {
    static difones::Reamostrador r;
    static bool pronto = false;
    if (!pronto) { r.configura(kTaxaEspeak, kTaxa); pronto = true; }
    std::vector<float> x(pcm.begin(), pcm.end()), y(kEnchimento, 0.0f);
    r.empurra(x.data(), x.size(), y);
    r.termina(y);
    y.insert(y.end(), kEnchimento, 0.0f);
    for (int& p : posicoes) p = kEnchimento + static_cast<int>(std::lround(double(p) * kTaxa / kTaxaEspeak));
    return y;
}

// ---- signal ----

double energia(const std::vector<float>& x, int de, int ate) {
    double s = 0;
    for (int i = std::max(de, 0); i < std::min(ate, int(x.size())); ++i) s += double(x[std::size_t(i)]) * x[std::size_t(i)];
    return s;
}

// The quietest 5 ms in the first 80% of a stop: the middle of its closure.
int pontoMaisQuieto(const std::vector<float>& x, int de, int ate) {
    const int janela = kTaxa / 200;
    int melhor = (de + ate) / 2;
    double menor = 1e300;
    for (int t = de; t + janela <= de + (ate - de) * 4 / 5; t += janela / 4) {
        const double e = energia(x, t, t + janela);
        if (e < menor) { menor = e; melhor = t + janela / 2; }
    }
    return melhor;
}

// Normalised autocorrelation near the expected period: is the signal voiced at t?
bool vozeado(const std::vector<float>& x, int t, double periodo, double limiarEnergia) {
    const int n = static_cast<int>(2 * periodo);
    const int de = t - n / 2;
    if (de < 0 || de + n + int(1.3 * periodo) >= int(x.size())) return false;
    double e0 = 0;
    for (int i = 0; i < n; ++i) e0 += double(x[std::size_t(de + i)]) * x[std::size_t(de + i)];
    if (e0 / n < limiarEnergia) return false;
    double melhor = 0;
    for (int l = int(0.8 * periodo); l <= int(1.25 * periodo); ++l) {
        double c = 0, e1 = 0;
        for (int i = 0; i < n; ++i) {
            c += double(x[std::size_t(de + i)]) * x[std::size_t(de + i + l)];
            e1 += double(x[std::size_t(de + i + l)]) * x[std::size_t(de + i + l)];
        }
        melhor = std::max(melhor, c / std::sqrt(e0 * e1 + 1e-9));
    }
    return melhor > 0.6;
}

// Pitch marks over [de, ate): the highest peak of each period where voiced
// (each searched one period after the last), every period elsewhere.
std::vector<uint32_t> marcasDe(const std::vector<float>& x, int de, int ate, double periodo) {
    // A 1 ms moving average keeps the peak picking off the formant ripple.
    std::vector<float> liso(x.size(), 0.0f);
    const int m = kTaxa / 1000;
    double s = 0;
    for (int i = 0; i < int(x.size()); ++i) {
        s += x[std::size_t(i)];
        if (i >= m) s -= x[std::size_t(i - m)];
        liso[std::size_t(std::max(0, i - m / 2))] = static_cast<float>(s / m);
    }
    double pico = 0;
    for (int i = de; i < ate; ++i) pico = std::max(pico, double(std::fabs(x[std::size_t(i)])));
    const double limiar = std::pow(pico * 0.02, 2);
    std::vector<uint32_t> marcas;
    int ultima = -1;
    bool ultimaVozeada = false;
    double t = de;
    while (t < ate) {
        const int ti = static_cast<int>(t);
        if (vozeado(x, ti, periodo, limiar)) {
            int lo = ultimaVozeada ? ultima + int(0.8 * periodo) : ti;
            int hi = ultimaVozeada ? ultima + int(1.2 * periodo) : ti + int(periodo);
            hi = std::min(hi, ate);
            if (lo >= hi) break;
            int melhor = lo;
            for (int i = lo; i < hi; ++i)
                if (liso[std::size_t(i)] > liso[std::size_t(melhor)]) melhor = i;
            marcas.push_back(uint32_t(melhor) | difones::kMarcaVozeada);
            ultima = melhor;
            ultimaVozeada = true;
            t = melhor + 0.8 * periodo;
        } else {
            const int p = ultima >= 0 ? std::max(ti, ultima + int(periodo / 2)) : ti;
            if (p >= ate) break;
            marcas.push_back(uint32_t(p));
            ultima = p;
            ultimaVozeada = false;
            t = p + periodo;
        }
    }
    return marcas;
}

// The steady pitch espeak-ng gives: the autocorrelation peak over a long vowel.
double medeTom() {
    sintetiza("[[p'a:a:pa]]");
    std::vector<int> nada;
    std::vector<float> x = a16k(nada);
    int centro = 0;
    double maior = 0;
    for (int t = 0; t + 800 < int(x.size()); t += 160) {
        const double e = energia(x, t, t + 800);
        if (e > maior) { maior = e; centro = t; }
    }
    double melhor = -1;
    int lag = 0;
    for (int l = kTaxa / 400; l <= kTaxa / 60; ++l) {
        double c = 0, e0 = 0, e1 = 0;
        for (int i = 0; i < 800; ++i) {
            const double a = x[std::size_t(centro + i)], b = x[std::size_t(centro + i + l)];
            c += a * b; e0 += a * a; e1 += b * b;
        }
        const double r = c / std::sqrt(e0 * e1 + 1e-9);
        if (r > melhor) { melhor = r; lag = l; }
    }
    if (lag <= 0) throw std::runtime_error("no steady pitch");
    return double(kTaxa) / lag;
}

// ---- the voice ----

struct Corte {
    std::string esquerdo, direito;
    std::vector<float> som;   // with margins
    uint32_t inicio, corte, fim;
    std::vector<uint32_t> marcas;
    double nivelInicio = 0, nivelFim = 0;
};

double rms(const std::vector<float>& x, int de, int ate) {
    if (ate <= de) return 0;
    return std::sqrt(energia(x, de, ate) / (ate - de));
}

// Renders a pair and cuts it out; empty when espeak-ng leaves a phoneme of
// the pair (almost) without sound, as it does with a consonant before a pause.
bool tentaDifone(const Fonema& a, const Fonema& b, const std::string& texto, int antes, double periodo, Corte& r) {
    sintetiza(texto);
    std::vector<int> pos = eventos;
    int fimTexto = fimFala >= 0 ? fimFala : int(pcm.size());
    pos.push_back(fimTexto);
    std::vector<float> x = a16k(pos);
    fimTexto = pos.back();
    pos.pop_back();
    // Events: the frame's, then a's, then b's.
    const int ia = antes, ib = antes + a.eventos, ibFim = ib + b.eventos;
    if (int(pos.size()) < ibFim) return false;  // espeak-ng merged phonemes
    auto posicao = [&](int i) { return i < int(pos.size()) ? pos[std::size_t(i)] : fimTexto; };
    const bool pausaAntes = a.classe == Fonema::silencio, pausaDepois = b.classe == Fonema::silencio;
    const int inicioB = pausaAntes ? posicao(0) : posicao(ib);
    const int fimA = inicioB;
    const int inicioA = pausaAntes ? inicioB - 2 * kSilencio : posicao(ia);
    const int fimB = pausaDepois ? fimA + 2 * kSilencio : posicao(ibFim);
    constexpr int kMinimo = kTaxa * 8 / 1000;
    if (fimA - inicioA < kMinimo || fimB - inicioB < kMinimo) return false;
    if (pausaDepois) {
        // Whatever follows the last phoneme fades out within 10 ms: the pause is silent.
        for (int i = fimA; i < int(x.size()); ++i)
            x[std::size_t(i)] *= std::max(0.0f, 1.0f - float(i - fimA) / float(kTaxa / 100));
    }
    auto meio = [&](const Fonema& f, int de, int ate) {
        return f.classe == Fonema::oclusiva ? pontoMaisQuieto(x, de, ate) : (de + ate) / 2;
    };
    const int de = meio(a, inicioA, fimA), corte = fimA, ate = meio(b, inicioB, fimB);
    if (!(de < corte && corte < ate) || de - kMargem < 0 || ate + kMargem > int(x.size()))
        throw std::runtime_error("bad cut in " + texto);
    r.esquerdo = a.nome;
    r.direito = b.nome;
    const int primeira = de - kMargem;
    r.som.assign(x.begin() + primeira, x.begin() + ate + kMargem);
    r.inicio = uint32_t(de - primeira);
    r.corte = uint32_t(corte - primeira);
    r.fim = uint32_t(ate - primeira);
    r.marcas = marcasDe(r.som, 0, int(r.som.size()), periodo);
    const int janela = int(2 * periodo);
    r.nivelInicio = rms(r.som, int(r.inicio), int(r.inicio) + janela);
    r.nivelFim = rms(r.som, int(r.fim) - janela, int(r.fim));
    return true;
}

Corte rendeDifone(const std::string& ea, const std::string& eb, double periodo) {
    const Fonema& a = fonema(ea);
    const Fonema& b = fonema(eb);
    const Carregador c = carregador(a, b);
    Corte r;
    if (tentaDifone(a, b, c.texto, c.antes, periodo, r)) return r;
    // espeak-ng drops some consonants before a pause or another consonant
    // (a final l): said at the end of a word, before another one, they sound.
    // Before a pause the next word's closure stands for the pause.
    if (tentaDifone(a, b, c.separado, c.antes, periodo, r)) return r;
    throw std::runtime_error("no sound for a phoneme in " + c.texto);
}

double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Every end of a phoneme's diphones to the median level of that phoneme's
// ends, by a gain that runs straight from one end of the diphone to the other.
void nivela(std::vector<Corte>& cortes) {
    constexpr double kPiso = 100;  // quieter ends (closures, pauses) stay as they are
    std::map<std::string, std::vector<double>> niveis;
    for (const Corte& c : cortes) {
        if (c.nivelInicio > kPiso) niveis[c.esquerdo].push_back(c.nivelInicio);
        if (c.nivelFim > kPiso) niveis[c.direito].push_back(c.nivelFim);
    }
    std::map<std::string, double> alvo;
    for (auto& [nome, v] : niveis) alvo[nome] = mediana(v);
    auto ganho = [&](const std::string& nome, double nivel) {
        if (nivel <= kPiso || !alvo.count(nome)) return 1.0;
        return std::clamp(alvo[nome] / nivel, 1 / 3.0, 3.0);
    };
    for (Corte& c : cortes) {
        const double g0 = ganho(c.esquerdo, c.nivelInicio), g1 = ganho(c.direito, c.nivelFim);
        // The peak that counts is the diphone's own: a burst in a margin is
        // only clipped (a window hardly reaches it).
        double pico = 0;
        for (std::size_t i = 0; i < c.som.size(); ++i) {
            const double f = std::clamp((double(i) - c.inicio) / double(c.fim - c.inicio), 0.0, 1.0);
            c.som[i] = static_cast<float>(c.som[i] * (g0 + f * (g1 - g0)));
            if (i >= c.inicio && i < c.fim) pico = std::max(pico, double(std::fabs(c.som[i])));
        }
        if (pico > 32000)
            for (float& v : c.som) v = static_cast<float>(v * 32000 / pico);
    }
}

// ---- the file ----

class Escritor {
public:
    void u8(uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); }
    void u32(uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); }
    void texto(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
    std::vector<uint8_t> b;
};

std::vector<std::pair<std::string, std::string>> lePares(const std::string& arquivo) {
    std::ifstream f(arquivo);
    if (!f) throw std::runtime_error("cannot read " + arquivo);
    std::vector<std::pair<std::string, std::string>> pares;
    std::string linha;
    while (std::getline(f, linha)) {
        while (!linha.empty() && (linha.back() == '\r' || linha.back() == ' ')) linha.pop_back();
        if (linha.empty() || linha[0] == ';') continue;
        const std::size_t h = linha.find('-', 1);
        if (h == std::string::npos) throw std::runtime_error("bad line in " + arquivo + ": " + linha);
        pares.emplace_back(linha.substr(0, h), linha.substr(h + 1));
    }
    return pares;
}

void escreve(const std::string& arquivo, const std::vector<Corte>& cortes, double tom) {
    std::vector<std::string> nomes;
    for (const Fonema& f : kFonemas) nomes.push_back(f.nome);
    auto indice = [&](const std::string& n) {
        return uint32_t(std::find(nomes.begin(), nomes.end(), n) - nomes.begin());
    };
    Escritor e;
    e.texto(std::string(difones::kMagica, 8));
    e.u32(difones::kVersao);
    e.u32(kTaxa);
    e.u32(uint32_t(std::lround(tom * 100)));
    const std::string info = "br4 (Tevila): " + std::to_string(cortes.size()) +
                             " difones, 16000 Hz, gerados com espeak-ng pt-br a " +
                             std::to_string(int(std::lround(tom))) + " Hz";
    e.u32(uint32_t(info.size()));
    e.texto(info);
    e.u32(uint32_t(nomes.size()));
    for (const std::string& n : nomes) { e.u8(uint32_t(n.size())); e.texto(n); }
    e.u32(uint32_t(cortes.size()));
    uint32_t amostra = 0, marca = 0;
    for (const Corte& c : cortes) {
        e.u16(indice(c.esquerdo)); e.u16(indice(c.direito));
        e.u32(amostra); e.u32(uint32_t(c.som.size()));
        e.u32(c.inicio); e.u32(c.corte); e.u32(c.fim);
        e.u32(marca); e.u32(uint32_t(c.marcas.size()));
        amostra += uint32_t(c.som.size());
        marca += uint32_t(c.marcas.size());
    }
    e.u32(amostra);
    for (const Corte& c : cortes)
        for (float v : c.som) e.u16(uint32_t(uint16_t(int16_t(std::clamp(std::lround(v), -32767L, 32767L)))));
    e.u32(marca);
    for (const Corte& c : cortes)
        for (uint32_t m : c.marcas) e.u32(m);
    std::ofstream f(arquivo, std::ios::binary);
    f.write(reinterpret_cast<const char*>(e.b.data()), std::streamsize(e.b.size()));
    if (!f) throw std::runtime_error("cannot write " + arquivo);
    std::cout << "br4.voz: " << cortes.size() << " diphones, " << amostra << " samples, " << marca
              << " pitch marks, " << e.b.size() << " bytes, pitch " << std::lround(tom) << " Hz\n";
}

}  // namespace

int main(int argc, char** argv) {
    static const plat::Programa kGeradifones = {"geradifones",
        "Uso: geradifones LISTA_DE_DIFONES SAIDA.voz\n"
        "Grava com o espeak-ng a voz de difones br4 do sintetizador do Tevila: os\n"
        "difones de LISTA_DE_DIFONES (portug.dfn) em SAIDA.voz. Ferramenta da compilação.\n"
        "\n"
        "  --help        mostra esta ajuda\n"
        "  --version     mostra a versão\n"};
    plat::LinhaDeComando linha;
    if (auto fim = plat::leLinhaDeComando(argc, argv, kGeradifones, {}, linha)) return *fim;
    if (linha.argumentos.size() != 2) return plat::erroDeUso(kGeradifones, "faltam a LISTA_DE_DIFONES e a SAIDA.voz");
    try {
        const auto pares = lePares(linha.argumentos[0]);
        if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                              espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT) != kTaxaEspeak ||
            espeak_SetVoiceByName("pt-br") != EE_OK) {
            std::cerr << "geradifones: espeak-ng with the pt-br voice is not available\n";
            return 1;
        }
        espeak_SetSynthCallback(recebe);
        espeak_SetParameter(espeakRANGE, 0, 0);  // a steady pitch, so the marks are regular
        espeak_SetParameter(espeakPITCH, kTomEspeak, 0);
        const double tom = medeTom();
        std::vector<Corte> cortes;
        std::string falhas;
        for (const auto& [a, b] : pares) {
            try {
                cortes.push_back(rendeDifone(a, b, kTaxa / tom));
            } catch (const std::exception& e) {
                falhas += std::string("\n  ") + e.what();
            }
        }
        if (!falhas.empty()) throw std::runtime_error("diphones not made:" + falhas);
        nivela(cortes);
        escreve(linha.argumentos[1], cortes, tom);
        espeak_Terminate();
    } catch (const std::exception& e) {
        std::cerr << "geradifones: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
