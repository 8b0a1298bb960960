// The null backend: nothing is heard. A block finishes as soon as it is
// written, or after its playing time (a thread keeps the time). With a
// folder, every session is written there as a numbered WAV file, which is
// how tests and people see what would have been played.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/sound/interno.h"

namespace plat::som {
namespace {

using Relogio = std::chrono::steady_clock;

struct FechaArquivo {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct VozNula : Voz {
    std::unique_ptr<std::FILE, FechaArquivo> arquivo;
    uint64_t gravados = 0;
    Relogio::time_point inicio = Relogio::now();  // for a loop written to a file
    Relogio::time_point ultimo;                   // time already turned into bytes
    double credito = 0;                           // bytes it may still play
};

VozNula& voz(SaidaSom& s) { return static_cast<VozNula&>(*s.voz); }

// The number after the highest NNNN.wav already in the folder, so that a
// new run never overwrites an old one.
unsigned primeiroNumeroLivre(const std::filesystem::path& pasta) {
    unsigned maior = 0;
    std::error_code erro;
    for (const auto& e : std::filesystem::directory_iterator(pasta, erro)) {
        std::string nome = e.path().filename().string();
        if (nome.size() < 5 || !nome.ends_with(".wav")) continue;
        std::string numero = nome.substr(0, nome.size() - 4);
        if (numero.find_first_not_of("0123456789") != std::string::npos || numero.size() > 9) continue;
        maior = std::max(maior, static_cast<unsigned>(std::stoul(numero)));
    }
    return maior + 1;
}

class SaidaNula final : public Saida {
public:
    SaidaNula(bool tempoReal, std::string pasta) : tempoReal_(tempoReal), pasta_(std::move(pasta)) {
        if (pasta_.empty()) return;
        std::error_code erro;
        std::filesystem::create_directories(pasta_, erro);
        proximo_ = primeiroNumeroLivre(pasta_);
    }

    ~SaidaNula() override {
        {
            std::lock_guard<std::mutex> g(trava());
            fim_ = true;
        }
        sinal_.notify_all();
        if (relogio_.joinable()) relogio_.join();
    }

    int abre(SaidaSom& s) override {
        auto v = std::make_unique<VozNula>();
        std::lock_guard<std::mutex> g(trava());
        if (!pasta_.empty()) {
            char nome[32];
            std::snprintf(nome, sizeof nome, "%04u.wav", proximo_++);
            std::filesystem::path caminho = std::filesystem::path(pasta_) / nome;
            v->arquivo.reset(std::fopen(caminho.c_str(), "wb"));
            if (v->arquivo) {
                auto c = cabecalhoWav(s.formato, 0);
                std::fwrite(c.data(), 1, c.size(), v->arquivo.get());
            } else if (!avisou_) {
                avisou_ = true;
                std::fprintf(stderr, "tevila: o som nao pode ser gravado em %s\n", caminho.c_str());
            }
        }
        s.voz = std::move(v);
        if (tempoReal_) {
            ativas_.push_back(&s);
            if (!relogio_.joinable()) relogio_ = std::thread([this] { marcaTempo(); });
        }
        return SOM_OK;
    }

    void escreveu(SaidaSom& s) override {
        if (!tempoReal_) {
            if (s.laco) return;  // a loop written to a file is timed at its close
            while (!s.fila.empty()) grava(s, proximoTrecho(s, SIZE_MAX));
            return;
        }
        if (s.fila.size() == 1) {  // it was silent: time starts now
            voz(s).ultimo = Relogio::now();
            voz(s).credito = 0;
        }
        sinal_.notify_all();
    }

    void reinicia(SaidaSom& s) override {
        if (s.laco && !tempoReal_) gravaLaco(s);
    }

    void fecha(SaidaSom& s) override {
        VozNula& v = voz(s);
        std::erase(ativas_, &s);
        if (!v.arquivo) return;
        // Now the sizes are known.
        auto c = cabecalhoWav(s.formato, static_cast<uint32_t>(v.gravados));
        std::fseek(v.arquivo.get(), 0, SEEK_SET);
        std::fwrite(c.data(), 1, c.size(), v.arquivo.get());
        v.arquivo.reset();
    }

private:
    void grava(SaidaSom& s, std::span<const uint8_t> trecho) {
        VozNula& v = voz(s);
        if (!v.arquivo || trecho.empty()) return;
        std::fwrite(trecho.data(), 1, trecho.size(), v.arquivo.get());
        v.gravados += trecho.size();
    }

    // What a loop played from its start to now, whole frames, at most a minute.
    void gravaLaco(SaidaSom& s) {
        VozNula& v = voz(s);
        if (!v.arquivo || s.fila.empty()) return;
        double segundos = std::chrono::duration<double>(Relogio::now() - v.inicio).count();
        uint64_t quadros = static_cast<uint64_t>(std::min(segundos, 60.0) * s.formato.taxa);
        uint64_t falta = quadros * s.formato.bytesPorQuadro();
        while (falta > 0) {
            auto t = proximoTrecho(s, static_cast<std::size_t>(falta));
            grava(s, t);
            falta -= t.size();
        }
    }

    // The sound thread of real-time mode: plays each session's bytes at its
    // byte rate.
    void marcaTempo() {
        std::unique_lock<std::mutex> g(trava());
        while (!fim_) {
            bool tocando = false;
            auto agora = Relogio::now();
            for (SaidaSom* s : ativas_) {
                if (s->fila.empty()) continue;
                tocando = true;
                VozNula& v = voz(*s);
                v.credito += std::chrono::duration<double>(agora - v.ultimo).count() * s->formato.taxa *
                             s->formato.bytesPorQuadro();
                v.ultimo = agora;
                while (!s->fila.empty()) {
                    const CabecalhoSom* c = s->fila.front();
                    std::size_t resta = c->tamanho - s->posicao;
                    std::size_t pode = static_cast<std::size_t>(v.credito);
                    auto t = proximoTrecho(*s, std::min(resta, pode));
                    grava(*s, t);
                    v.credito -= static_cast<double>(t.size());
                    if (resta > pode) break;
                }
            }
            if (tocando)
                sinal_.wait_for(g, std::chrono::milliseconds(2));
            else
                sinal_.wait(g);
        }
    }

    const bool tempoReal_;
    const std::string pasta_;
    unsigned proximo_ = 1;
    bool avisou_ = false;
    std::vector<SaidaSom*> ativas_;  // real-time sessions, under trava
    std::condition_variable sinal_;
    bool fim_ = false;
    std::thread relogio_;
};

}  // namespace

std::unique_ptr<Saida> criaSaidaNula(bool tempoReal, std::string pasta) {
    return std::make_unique<SaidaNula>(tempoReal, std::move(pasta));
}

}  // namespace plat::som
