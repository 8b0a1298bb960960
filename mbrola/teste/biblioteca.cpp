// A synthesizer library for the tests: the 23 entry points with a sample
// generator whose output the tests can count exactly. Every .pho line gives
// 16 samples per millisecond at once; the environment, read at init_MBR,
// changes that:
//   TEVILA_MBROLA_TESTE_AMOSTRAS=N  each flush gives exactly N samples, lines none
//   TEVILA_MBROLA_TESTE_LEITURA=N   a read gives at most N samples
//   TEVILA_MBROLA_TESTE_ERRO=K      the K-th write after init fails
//   TEVILA_MBROLA_TESTE_REGISTRO=F  every call is appended to file F, one a line
// A database path containing "recusa" is refused. Samples run 1..1000, never 0.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "mbrola/abi.h"

namespace {

struct Estado {
    long prontas = 0;       // samples ready to be read
    long porFlush = -1;     // TEVILA_MBROLA_TESTE_AMOSTRAS, -1 when unset
    long porLeitura = -1;
    long escritaComErro = -1;
    long escritas = 0;
    long gerada = 0;        // samples handed out so far, for their values
    int erro = 0;
    int semErro = 0;
    int frequencia = 16000;
    float volume = 1.0f;
    std::string registro;
};
Estado e;

long numero(const char* nome) {
    const char* v = std::getenv(nome);
    return v && *v ? std::strtol(v, nullptr, 10) : -1;
}

void registra(const std::string& linha) {
    if (e.registro.empty()) return;
    if (std::FILE* f = std::fopen(e.registro.c_str(), "a")) {
        std::fprintf(f, "%s\n", linha.c_str());
        std::fclose(f);
    }
}

int copiaTexto(const char* texto, char* destino, int tamanho) {
    if (!destino || tamanho <= 0) return 0;
    std::snprintf(destino, static_cast<std::size_t>(tamanho), "%s", texto);
    return static_cast<int>(std::strlen(destino));
}

}  // namespace

extern "C" {

int init_MBR(const char* banco) {
    e = Estado{};
    e.porFlush = numero("TEVILA_MBROLA_TESTE_AMOSTRAS");
    e.porLeitura = numero("TEVILA_MBROLA_TESTE_LEITURA");
    e.escritaComErro = numero("TEVILA_MBROLA_TESTE_ERRO");
    if (const char* r = std::getenv("TEVILA_MBROLA_TESTE_REGISTRO")) e.registro = r;
    registra(std::string("init ") + (banco ? banco : ""));
    if (!banco || std::strstr(banco, "recusa")) return -1;
    return 0;
}

int init_rename_MBR(const char* banco, const char*, const char*) { return init_MBR(banco); }

int write_MBR(const char* linhas) {
    std::string_view t = linhas ? linhas : "";
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.remove_suffix(1);
    registra("write " + std::string(t));
    if (++e.escritas == e.escritaComErro) {
        e.erro = 1;
        return -1;
    }
    if (e.porFlush < 0 && !t.empty() && t[0] != ';') {
        // "name duration [position pitch]..."
        const char* p = t.data();
        while (*p && *p != ' ' && *p != '\t') ++p;
        e.prontas += static_cast<long>(std::strtod(p, nullptr) * 16);
    }
    return 0;
}

int flush_MBR(void) {
    registra("flush");
    if (e.porFlush >= 0) e.prontas += e.porFlush;
    return 0;
}

int read_MBR(short* amostras, int quantas) {
    long n = std::min<long>(quantas, e.prontas);
    if (e.porLeitura >= 0) n = std::min(n, e.porLeitura);
    for (long i = 0; i < n; ++i) amostras[i] = static_cast<short>(1 + (e.gerada++ % 1000));
    e.prontas -= n;
    return static_cast<int>(n);
}

int readtype_MBR(void* amostras, int quantas, int formato) {
    return formato == MBR_LIN16 ? read_MBR(static_cast<short*>(amostras), quantas) : 0;
}

void close_MBR(void) { registra("close"); }

int reset_MBR(void) {
    registra("reset");
    e.prontas = 0;
    e.erro = 0;
    return 0;
}

int lastError_MBR(void) { return e.erro; }
int lastErrorStr_MBR(char* texto, int tamanho) {
    return copiaTexto(e.erro ? "erro de teste" : "", texto, tamanho);
}
void setNoError_MBR(int semErro) {
    registra("noerror " + std::to_string(semErro));
    e.semErro = semErro;
}
int getNoError_MBR(void) { return e.semErro; }
void setFreq_MBR(int hertz) { e.frequencia = hertz; }
int getFreq_MBR(void) { return e.frequencia; }
void setVolumeRatio_MBR(float razao) { e.volume = razao; }
float getVolumeRatio_MBR(void) { return e.volume; }
int getVersion_MBR(char* texto, int tamanho) { return copiaTexto("teste 1", texto, tamanho); }
int getDatabaseInfo_MBR(char* texto, int tamanho, int) { return copiaTexto("", texto, tamanho); }
void setParser_MBR(MbrParser*) {}
MbrPhone* init_Phone(const char*, float) { return nullptr; }
void reset_Phone(MbrPhone*) {}
void close_Phone(MbrPhone*) {}
#ifndef TEVILA_SEM_APPENDF0
void appendf0_Phone(MbrPhone*, float, float) {}
#endif

}  // extern "C"
