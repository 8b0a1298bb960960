// The 23 C entry points of the library, over one synthesizer. Like every
// MBROLA-compatible library it is meant for one thread at a time.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "mbrola/difones/codifica.h"
#include "mbrola/difones/motor.h"
#include "mbrola/difones/pho.h"

// Only these names leave the library.
#pragma GCC visibility push(default)
#include "mbrola/abi.h"
#pragma GCC visibility pop

struct MbrPhone {
    std::string nome;
    float duracaoMs = 0;
    std::vector<difones::AlvoTom> alvos;
};

namespace {

difones::Motor motor;

// Copies a text cut to size, NUL-terminated; returns the text's full length.
int copiaTexto(const std::string& texto, char* destino, int tamanho) {
    if (destino && tamanho > 0) {
        const std::size_t n = std::min(texto.size(), std::size_t(tamanho - 1));
        std::memcpy(destino, texto.data(), n);
        destino[n] = '\0';
    }
    return static_cast<int>(texto.size());
}

}  // namespace

extern "C" {

int init_MBR(const char* database) { return motor.inicia(database, nullptr, nullptr); }

int init_rename_MBR(const char* database, const char* rename, const char* clone) {
    return motor.inicia(database, rename, clone);
}

int write_MBR(const char* lines) { return motor.escreve(lines); }

int flush_MBR(void) { return motor.descarrega(); }

int read_MBR(short* samples, int wanted) { return motor.le(samples, wanted); }

int readtype_MBR(void* samples, int wanted, int format) {
    if (format == MBR_LIN16) return motor.le(static_cast<short*>(samples), wanted);
    if (format != MBR_LIN8 && format != MBR_ULAW && format != MBR_ALAW) return difones::kArgumentoInvalido;
    if (!samples || wanted <= 0) return 0;
    std::vector<int16_t> lin(static_cast<std::size_t>(wanted));
    const int n = motor.le(lin.data(), wanted);
    auto* saida = static_cast<uint8_t*>(samples);
    for (int i = 0; i < n; ++i)
        saida[i] = format == MBR_LIN8 ? difones::paraLinear8(lin[std::size_t(i)])
                   : format == MBR_ULAW ? difones::paraMuLaw(lin[std::size_t(i)])
                                        : difones::paraALaw(lin[std::size_t(i)]);
    return n;
}

void close_MBR(void) { motor.fecha(); }

int reset_MBR(void) {
    motor.reinicia();
    return 1;
}

int lastError_MBR(void) { return motor.erro(); }

int lastErrorStr_MBR(char* text, int size) { return copiaTexto(motor.textoErro(), text, size); }

void setNoError_MBR(int noError) { motor.semErros(noError != 0); }

int getNoError_MBR(void) { return motor.semErros() ? 1 : 0; }

void setFreq_MBR(int hertz) { motor.defineTaxa(hertz); }

int getFreq_MBR(void) { return motor.taxa(); }

void setVolumeRatio_MBR(float ratio) { motor.defineVolume(ratio); }

float getVolumeRatio_MBR(void) { return motor.volume(); }

int getVersion_MBR(char* text, int size) {
    return copiaTexto("Tevila difones 1.0 (difones com PSOLA, formato .pho)", text, size);
}

int getDatabaseInfo_MBR(char* text, int size, int index) {
    return copiaTexto(motor.info(index), text, size);
}

// Lines are always read by the built-in parser; a parser object has no
// layout this library could call, so it is accepted and left unused.
void setParser_MBR(MbrParser*) {}

MbrPhone* init_Phone(const char* name, float durationMs) {
    auto* p = new MbrPhone;
    p->nome = name ? name : "";
    p->duracaoMs = std::clamp(durationMs, 0.0f, difones::kMaxDuracaoMs);
    return p;
}

void reset_Phone(MbrPhone* phone) {
    if (phone) phone->alvos.clear();
}

void close_Phone(MbrPhone* phone) { delete phone; }

void appendf0_Phone(MbrPhone* phone, float positionPercent, float hertz) {
    if (phone) phone->alvos.push_back({std::clamp(positionPercent, 0.0f, 100.0f), hertz});
}

}  // extern "C"
