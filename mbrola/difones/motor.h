// The synthesizer behind the C entry points: phoneme lines in, samples out.
// Lines queue up; a flush (or a '#' line) closes the queued run into an
// utterance, rendered bit by bit as reads ask for samples.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "mbrola/difones/base.h"
#include "mbrola/difones/enunciado.h"
#include "mbrola/difones/psola.h"
#include "mbrola/difones/reamostra.h"

namespace difones {

// lastError_MBR's codes; init_MBR returns the negative ones too.
enum Erro : int {
    kSemErro = 0,
    kBaseAusente = -1,
    kBaseMalformada = -2,
    kFonemaDesconhecido = -3,
    kDifoneAusente = -4,
    kLinhaMalformada = -5,
    kNaoIniciado = -6,
    kArgumentoInvalido = -7,
};

class Motor {
public:
    // Loads a database (renaming and cloning phonemes when the lists are
    // given); 0, or a negative Erro.
    int inicia(const char* base, const char* renomeia, const char* clona);
    void fecha();
    bool iniciado() const { return !base_.fonemas.empty(); }

    // Queues one or more lines (separated by line ends); 1, or a negative Erro
    // for the first bad line (the others still go in).
    int escreve(const char* linhas);
    // Closes the queued run: all of it can be read. 1, or kDifoneAusente when its
    // last phoneme has no diphone into silence.
    int descarrega();
    // Up to quantas samples at the output rate; 0 when none is ready.
    int le(int16_t* saida, int quantas);
    // Discards queued lines, utterances and samples, and the last error.
    void reinicia();

    int erro() const { return erro_; }
    const std::string& textoErro() const { return textoErro_; }
    void semErros(bool sim) { semErros_ = sim; }
    bool semErros() const { return semErros_; }
    void defineTaxa(int hertz);
    int taxa() const { return taxaSaida_; }
    void defineVolume(float fator);
    float volume() const { return volume_; }
    std::string info(int indice) const;

private:
    Base base_;
    std::vector<FoneEntrada> fila_;
    int anterior_ = -1;  // the last queued phoneme, for the diphone check
    std::deque<std::unique_ptr<Psola>> enunciados_;
    std::vector<int16_t> prontas_;
    std::size_t lidas_ = 0;  // of prontas_
    Reamostrador reamostra_;
    int taxaSaida_ = 16000;
    float volume_ = 1.0f;
    bool semErros_ = false;
    int erro_ = kSemErro;
    std::string textoErro_;

    void falha(int codigo, std::string texto);
    void confereDifone(int esquerdo, int direito);
    void renderiza(std::size_t quantas);
    void guarda(const std::vector<float>& amostras);
};

}  // namespace difones
