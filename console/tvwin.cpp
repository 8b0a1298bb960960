// The console's module state, its initialisation, the configuration reader
// and the start and end of its speech.
#include "console/tvwin.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "console/TvCrt.h"
#include "drivers/tvsapi.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "syllable/tvinter.h"
#include "syllable/tvwav.h"

namespace console {

using namespace plat::literais;

int velocidade = 0;
bool servidorAtivo = false;
int tipoServidor = 4;
std::string arquivoSaida;
std::string dirSons;
std::string dirLetras;
std::string dirInicial;
bool eco = true;
bool falaPontuacao = true;
bool limpaNaPrimeiraTecla = true;
bool acumulando = false;
std::string acumulado;
bool esperaServidor = true;
bool falaInterrompida = false;
int pausaPonto = 250;
int pausaVirgula = 150;
int pausaDoisPontos = 200;
int ultimaPosicao = 0;
std::array<uint8_t, kTamanhoCabecalhoWav + 256> somClique{};

namespace {

constexpr std::size_t kTamanhoValor = 255;  // values of at most 254 characters
constexpr std::string_view kArquivoIni = "TEVILA.INI";
// Bounds of the per-speed numbers: a pause of at most 5 s, and cuts, unit
// lengths and word intervals of at most one second of recorded sound.
constexpr int kMaiorPausaMs = 5000;
constexpr int kMaiorTrecho = 11025;

bool terminaEmSeparador(std::string_view s) {
    return !s.empty() && (s.back() == '\\' || s.back() == '/');
}

// Appends a backslash to a non-empty directory that does not end in a
// separator (native directories end in "/").
std::string comBarra(std::string_view dir) {
    std::string s(dir);
    if (!s.empty() && !terminaEmSeparador(s)) s += '\\';
    return s;
}

// The file leConfiguracao reads: the Windows directory's copy when there is
// one (by its bare name, as the profile functions resolve it), otherwise the
// one in the start-up directory.
std::string arquivoConfiguracao() {
    std::string noWindows = plat::caminhoPerfil(kArquivoIni);
    if (plat::arquivoExiste(plat::utf8ParaCp1252(noWindows))) return std::string(kArquivoIni);
    return dirInicial + "/" + std::string(kArquivoIni);
}

// Hexadecimal digit value, or -1.
int digitoHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void inicializaTvwin() {
    static bool feito = false;
    if (feito) return;
    feito = true;
    // COM has no counterpart here: the speech servers are our own code.
    eco = falaPontuacao = esperaServidor = limpaNaPrimeiraTecla = true;
    acumulando = false;
    acumulado.clear();
    arquivoSaida.clear();
    tipoServidor = 4;
    // 64 samples of light noise (128..187), then silence.
    uint32_t semente = 0x2545F491u;
    for (std::size_t i = 0; i < 256; ++i) {
        uint8_t amostra = 128;
        if (i < 64) {
            semente = semente * 1103515245u + 12345u;
            amostra = static_cast<uint8_t>(128 + (semente >> 16) % 60);
        }
        somClique[kTamanhoCabecalhoWav + i] = amostra;
    }
    dirInicial = plat::diretorioAtual();
    while (terminaEmSeparador(dirInicial)) dirInicial.pop_back();
}

namespace {
// The unit initialises itself before the program's first statement.
const bool kInicializado = (inicializaTvwin(), true);
}  // namespace

int valorNumerico(std::string_view v, bool* completo) {
    std::size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
    bool negativo = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) negativo = v[i++] == '-';
    int base = 10;
    if (i < v.size() && v[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < v.size() && v[i] == '0' && (v[i + 1] == 'x' || v[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    const int64_t limite = int64_t{std::numeric_limits<int32_t>::max()} + (negativo ? 1 : 0);
    int64_t valor = 0;
    bool algum = false;
    for (; i < v.size(); ++i) {
        int d = base == 16 ? digitoHex(v[i]) : (v[i] >= '0' && v[i] <= '9' ? v[i] - '0' : -1);
        if (d < 0 || valor * base + d > limite) break;  // an overflow stops the reading too
        valor = valor * base + d;
        algum = true;
    }
    if (completo) *completo = algum && i == v.size();
    return static_cast<int>(negativo ? -valor : valor);
}

bool valorSimNao(std::string_view v) {
    return !v.empty() && maiusculas(v.substr(0, 1)) != "N";
}

std::string expandeArroba(std::string valor, std::string_view programa) {
    // What has been inserted is never searched again, so the expansion ends
    // even when the program directory itself holds "@\".
    std::size_t pos = 0;
    if (!valor.empty() && valor[0] == '@') {
        valor.replace(0, 1, programa);
        pos = programa.size();
    }
    for (;;) {
        std::size_t k = valor.find("@\\", pos);
        if (k == std::string::npos) return valor;
        valor.replace(k, 1, programa);
        pos = k + programa.size();
    }
}

std::string leConfiguracao(std::string_view secao, std::string_view chave) {
    const std::string arquivo = arquivoConfiguracao();
    if (secao.empty()) secao = "TEVILA";
    std::string valor = plat::lePerfil(arquivo, secao, chave, "", kTamanhoValor);
    if (valor.find('@') == std::string::npos) return valor;
    std::string programa = plat::lePerfil(arquivo, "TEVILA", "PGMTEVILA", "", kTamanhoValor);
    if (programa.empty() || programa[0] == '@') programa = dirInicial;
    return expandeArroba(std::move(valor), programa);
}

void carregaAjustesVoz(int v) {
    velocidade = v;
    const std::string sufixo = std::to_string(v).substr(0, 2);
    auto le = [&](std::string_view chave) {
        return leConfiguracao("SINTETIZADOR", std::string(chave) + sufixo);
    };
    // A number in 0..maximo, or the default when the value is not one (or
    // stops early, or lies outside that range).
    auto numero = [&](std::string_view chave, int padrao, int maximo) {
        bool completo = false;
        int n = valorNumerico(le(chave), &completo);
        return completo && n >= 0 && n <= maximo ? n : padrao;
    };
    syllable::nomeBanco = le("DIFONES").substr(0, 8);
    int corte = valorNumerico(le("CORTEFON"));
    if (corte < 0 || corte > kMaiorTrecho) corte = 0;
    const int sobra = numero("SOBRAFON", 0, kMaiorTrecho);
    const int intervalo = numero("INTERPAL", 0, kMaiorTrecho);
    const bool cortaFala = valorSimNao(le("CORTAFALA"));
    const bool rapidinho = valorSimNao(le("RAPIDINHO"));
    syllable::ajustaCortes(corte, sobra, intervalo);
    syllable::tocaRapido = rapidinho;
    syllable::cortaFala = cortaFala;
    pausaPonto = numero("PAUSAPONTO", 250, kMaiorPausaMs);
    pausaVirgula = numero("PAUSAVIRG", 150, kMaiorPausaMs);
    pausaDoisPontos = numero("PAUSADOISPONTOS", 200, kMaiorPausaMs);
}

void iniciaConsole(int v, std::string_view d) {
    inicializaTvwin();
    if (v <= 0) v = valorNumerico(leConfiguracao("TRADUTOR", "VELOCIDADE"));
    if (v < 1 || v > 5) v = 3;
    carregaAjustesVoz(v);

    if (int erro = syllable::iniciaVoz(); erro != 0) {
        // Scripts read standard error and a blind user hears the sound: the
        // window alone would leave both unaware.
        auto relata = [](std::string_view inicio, const std::string& valor) {
            const std::string linha = std::string(inicio) + valor;
            escreveSaida(linha + "\r\n");
            std::fprintf(stderr, "tevila: %s\n", plat::cp1252ParaUtf8(linha).c_str());
        };
        relata("Erro de inicialização: "_cp, std::to_string(erro));
        relata("Banco de dados de voz: "_cp, syllable::nomeBanco);
        syllable::terminaVoz();
        somDeErro();
        leLinhaPadrao();
        fechaJanela(1);
    }

    dirSons = comBarra(d);
    dirLetras = comBarra(plat::lePerfil(kArquivoIni, "TRADUTOR", "DIRLETRAS",
                                        "c:\\kelmor\\som\\letras\\", kTamanhoValor));
    // PONTUACAO=N keeps only the pauses of punctuation; without the key the
    // marks are spoken, or whatever the program chose stays.
    if (const std::string p = leConfiguracao("TRADUTOR", "PONTUACAO"); !p.empty())
        falaPontuacao = valorSimNao(p);
    servidorAtivo = false;
    if (valorSimNao(leConfiguracao("TRADUTOR", "SAPI"))) {
        const int voz = valorNumerico(leConfiguracao("SERVFALA", "VOZ"));
        int vel = valorNumerico(leConfiguracao("SERVFALA", "VELOCIDADE"));
        const int tom = valorNumerico(leConfiguracao("SERVFALA", "TOM"));
        const int tipo = valorNumerico(leConfiguracao("SERVFALA", "TIPOSAPI"));
        // Only SAPI 4 engines take speeds above 10, in their own units.
        if (tipo != 4 && vel > 10) vel = 0;
        servidorAtivo = drivers::SynthStart(voz, vel, tom, arquivoSaida, tipo);
        tipoServidor = tipo;
    }
}

void terminaConsole() {
    if (!acumulado.empty()) fala("");
    esperaFimDaFala();
    paraFala();
    if (servidorAtivo) {
        drivers::SynthEnd();
        servidorAtivo = false;
    }
    syllable::terminaVoz();
}

}  // namespace console
