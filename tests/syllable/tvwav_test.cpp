// The wave output unit, played through the file backend (what was played is
// read back from its WAV files) or through the real-time null backend where
// the timing matters, with a headless text window for messages and keys.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "console/TvCrt.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "syllable/tvwav.h"
#include "tests/platform/sound_apoio.h"
#include "tests/support/temporario.h"

namespace {

using namespace std::chrono_literals;
using Relogio = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

const plat::FormatoPcm kMono8{11025, 8, 1};

// Samples that are never silence, so that every 128 in the output was put
// there by the unit.
Bytes amostras(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(1 + i % 97);
    return b;
}

// Quiet (128) with a peak of 255 every `periodo` samples.
Bytes picos(std::size_t n, std::size_t periodo) {
    Bytes b(n, 128);
    for (std::size_t i = 0; i < n; i += periodo) b[i] = 255;
    return b;
}

// The same sound as 16-bit samples whose high bytes are those values.
Bytes em16Bits(const Bytes& b8) {
    Bytes b;
    for (uint8_t v : b8) {
        b.push_back(0x55);
        b.push_back(static_cast<uint8_t>(v ^ 0x80));
    }
    return b;
}

class TvwavTeste : public ::testing::Test {
protected:
    TvwavTeste() : windir_("TEVILA_WINDIR", ini_.str()) {}

    void SetUp() override {
        plat::usaEntradaPadraoHeadless(false);
        console::reiniciaJanela();
        ASSERT_TRUE(plat::escolheSaidaSom("file:" + sons_.str()));
        syllable::paraComTecla = true;
        syllable::tocaRapido = syllable::cortaFala = false;
    }
    void TearDown() override {
        syllable::paraSom();
        console::reiniciaJanela();
        syllable::tocaRapido = syllable::cortaFala = false;
        plat::escolheSaidaSom("null");
    }

    static void tocaMemoria(const Bytes& imagem) {
        syllable::tocaWavMemoria(imagem.data(), imagem.size());
        while (syllable::somOcupado()) plat::esperaMensagem(10);
    }
    std::string arquivo(const std::string& nome, const Bytes& conteudo) {
        teste::escreveBytes(ini_.caminho() / nome, conteudo);
        return (ini_.caminho() / nome).string();
    }
    // Every sound the device was given, in order.
    std::vector<teste::SomGravado> gravados() {
        std::vector<teste::SomGravado> r;
        for (const auto& nome : teste::arquivosEm(sons_.caminho())) {
            auto g = teste::leGravado(sons_.caminho() / nome);
            EXPECT_TRUE(g) << nome;
            if (g) r.push_back(*g);
        }
        return r;
    }
    static void teclaTexto(int c) {
        plat::Msg m;
        m.id = plat::MSG_CARACTERE;
        m.tecla = c;
        plat::postaMensagem(m);
    }

    teste::DiretorioTemporario ini_, sons_;
    teste::Ambiente windir_;
};

// --- blocks ------------------------------------------------------------------

struct CasoBlocos {
    const char* nome;
    bool deArquivo;
    std::size_t n;
    uint64_t blocos;
    std::function<Bytes(Bytes)> esperado;  // what the device gets, from the samples
};

TEST_F(TvwavTeste, BlocosDeArquivoEDeMemoria) {
    const std::vector<CasoBlocos> casos = {
        {"100 bytes: one block of 256, silence from the last byte on", false, 100, 1,
         [](Bytes b) {
             b.resize(256, 128);
             b[99] = 128;
             return b;
         }},
        {"one full block keeps its last byte", false, 65534, 1, [](Bytes b) { return b; }},
        {"65600 from memory: 65534, then 66 padded to 256", false, 65600, 2,
         [](Bytes b) {
             b[65599] = 128;
             b.resize(65534 + 256, 128);
             return b;
         }},
        {"65600 from a file: 65278 and 322", true, 65600, 2,
         [](Bytes b) {
             b[65277] = 128;
             b[65599] = 128;
             return b;
         }},
        {"a file ending in a full block", true, 65534 * 2, 2, [](Bytes b) { return b; }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        teste::DiretorioTemporario sons;
        ASSERT_TRUE(plat::escolheSaidaSom("file:" + sons.str()));
        Bytes dados = amostras(c.n);
        Bytes imagem = teste::imagemWav(kMono8, dados);
        auto antes = plat::contagemSom();
        if (c.deArquivo)
            ASSERT_EQ(syllable::tocaWavArquivo(arquivo("som.wav", imagem)), 0);
        else
            tocaMemoria(imagem);
        EXPECT_EQ(plat::contagemSom().blocos - antes.blocos, c.blocos);
        ASSERT_EQ(teste::arquivosEm(sons.caminho()), (std::vector<std::string>{"0001.wav"}));
        auto g = teste::leGravado(sons.caminho() / "0001.wav");
        ASSERT_TRUE(g);
        EXPECT_EQ(g->formato, kMono8);
        EXPECT_TRUE(g->dados == c.esperado(dados)) << "got " << g->dados.size() << " bytes";
    }
}

TEST_F(TvwavTeste, MesmoFormatoSegueNoDispositivoAbertoOutroAbreDeNovo) {
    Bytes a = amostras(300), b = amostras(400);
    syllable::tocaWavMemoria(teste::imagemWav(kMono8, a).data(), 344);
    syllable::tocaWavMemoria(teste::imagemWav(kMono8, b).data(), 444);
    tocaMemoria(teste::imagemWav(plat::FormatoPcm{22050, 8, 1}, a));
    auto g = gravados();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].formato, kMono8);
    EXPECT_EQ(g[0].dados.size(), 700u);
    EXPECT_EQ(g[1].formato.taxa, 22050u);
}

TEST_F(TvwavTeste, OutroFormatoEsperaOPrimeiroAcabar) {
    ASSERT_TRUE(plat::escolheSaidaSom("null:realtime"));
    Bytes a = teste::imagemWav(kMono8, Bytes(3308, 128));  // 0.3 s
    auto antes = plat::contagemSom();
    auto inicio = Relogio::now();
    syllable::tocaWavMemoria(a.data(), a.size());
    syllable::tocaWavMemoria(a.data(), a.size());
    EXPECT_TRUE(syllable::somOcupado());
    EXPECT_EQ(plat::contagemSom().sessoes, antes.sessoes + 1);

    Bytes b = teste::imagemWav(plat::FormatoPcm{22050, 8, 1}, Bytes(100, 128));
    syllable::tocaWavMemoria(b.data(), b.size());
    EXPECT_GE(Relogio::now() - inicio, 550ms);  // both halves of the first sound
    EXPECT_EQ(plat::contagemSom().sessoes, antes.sessoes + 2);
    while (syllable::somOcupado()) plat::esperaMensagem(10);
    EXPECT_EQ(plat::contagemSom().abertas, 0);
}

TEST_F(TvwavTeste, DispositivoOcupadoETentadoDeNovo) {
    std::vector<plat::SaidaSom*> outras(plat::kMaxSessoes);
    for (auto*& s : outras) ASSERT_EQ(plat::abreSaidaSom(s, kMono8), plat::SOM_OK);
    std::thread libera([&] {
        std::this_thread::sleep_for(300ms);
        plat::fechaSaidaSom(outras.back());
    });
    auto inicio = Relogio::now();
    tocaMemoria(teste::imagemWav(kMono8, amostras(50)));
    EXPECT_GE(Relogio::now() - inicio, 250ms);
    libera.join();
    outras.pop_back();
    for (auto* s : outras) plat::fechaSaidaSom(s);
    auto g = gravados();
    ASSERT_EQ(g.size(), static_cast<std::size_t>(plat::kMaxSessoes) + 1);
    EXPECT_EQ(g.back().dados.size(), 256u);  // after the others' empty sessions
}

// Five full blocks of a fast format: 65534 bytes are 164 ms at 100000 per
// second, 16-bit stereo.
class FilaCheiaTeste : public TvwavTeste {
protected:
    void SetUp() override {
        TvwavTeste::SetUp();
        ASSERT_TRUE(plat::escolheSaidaSom("null:realtime"));
    }
    const Bytes imagem_ = teste::imagemWav(plat::FormatoPcm{100000, 16, 2}, Bytes(5 * 65534, 0));
};

TEST_F(FilaCheiaTeste, QuintoBlocoEsperaVaga) {
    auto antes = plat::contagemSom();
    auto inicio = Relogio::now();
    syllable::tocaWavMemoria(imagem_.data(), imagem_.size());
    EXPECT_GE(Relogio::now() - inicio, 150ms);  // the first block had to end
    EXPECT_EQ(plat::contagemSom().blocos, antes.blocos + 5);
    while (syllable::somOcupado()) plat::esperaMensagem(10);
}

TEST_F(FilaCheiaTeste, TeclaNaEsperaPara) {
    auto antes = plat::contagemSom();
    std::thread tecla([] {
        std::this_thread::sleep_for(10ms);
        teclaTexto('z');
    });
    syllable::tocaWavMemoria(imagem_.data(), imagem_.size());
    tecla.join();
    EXPECT_EQ(plat::contagemSom().blocos, antes.blocos + 4);
    EXPECT_EQ(plat::contagemSom().abertas, 0);
    ASSERT_TRUE(console::teclaPressionada());
    EXPECT_EQ(console::leTecla(), 'z');
}

// --- fast playing and speech cutting ----------------------------------------------

TEST_F(TvwavTeste, TocaRapidoUmaVezEMeiaATaxa) {
    syllable::tocaRapido = true;
    ASSERT_EQ(syllable::tocaWavArquivo(arquivo("r.wav", teste::imagemWav(kMono8, amostras(500)))), 0);
    auto g = gravados();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].formato, (plat::FormatoPcm{16537, 8, 1}));
    EXPECT_EQ(g[0].dados.size(), 500u);
}

struct CasoCorte {
    const char* nome;
    uint32_t taxa;
    int bits;
    Bytes dados;
    Bytes resultado;  // the block's first bytes afterwards, all that is kept
};

// Peaks 100 samples apart cut at 11025 (start 200, skip 80, window 50):
// before the first peak at 200 all is kept; then each turn keeps the 101
// samples from one peak to the next and drops the 99 after them. Eight turns
// fit in 2000 samples.
Bytes cortado11025() {
    Bytes r = picos(200, 100);
    for (int k = 0; k < 8; ++k) {
        Bytes trecho(101, 128);
        trecho.front() = trecho.back() = 255;
        r.insert(r.end(), trecho.begin(), trecho.end());
    }
    return r;
}

TEST(ComprimeFala, DescartaUmDeCadaDoisPeriodos) {
    const std::vector<CasoCorte> casos = {
        {"11025", 11025, 8, picos(2000, 100), cortado11025()},
        // Other rates (800, 320, 200) find the peaks 400 apart: one turn
        // keeps 1200..1600, which here looks like what it replaces.
        {"22050", 22050, 8, picos(2000, 100), picos(1201, 100)},
        {"16537, a fast 11025", 16537, 8, picos(2000, 100), picos(1201, 100)},
        {"16 bits: converted, then cut", 11025, 16, em16Bits(picos(2000, 100)), cortado11025()},
        {"999 samples: not cut", 11025, 8, picos(999, 100), picos(999, 100)},
        {"16 bits, 999 samples: converted only", 11025, 16, em16Bits(picos(999, 100)), picos(999, 100)},
        // No peak anywhere: the windows still move on (11 turns of 81), and
        // the end is copied until a quiet sample: all the last 240.
        {"all zero", 11025, 8, Bytes(2000, 0), Bytes(1131, 0)},
        // The first window would pass the end of the block: it stops there;
        // the peak found is loud, so one more sample is kept.
        {"1000 samples at 22050", 22050, 8, picos(1000, 100), picos(801, 100)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Bytes d = c.dados;
        std::size_t n = syllable::comprimeFala(d.data(), d.size(), c.bits, c.taxa);
        ASSERT_EQ(n, c.resultado.size());
        EXPECT_TRUE(std::equal(c.resultado.begin(), c.resultado.end(), d.begin()));
    }
}

TEST_F(TvwavTeste, CortaFalaSoEmSomMono) {
    syllable::cortaFala = true;
    // 16-bit mono: played as 8 bits, about half as long.
    tocaMemoria(teste::imagemWav(plat::FormatoPcm{11025, 16, 1}, em16Bits(picos(2000, 100))));
    // Stereo: played as it is.
    Bytes estereo = amostras(2000);
    tocaMemoria(teste::imagemWav(plat::FormatoPcm{11025, 8, 2}, estereo));
    // Fewer than 1000 samples: not shortened.
    tocaMemoria(teste::imagemWav(kMono8, picos(900, 100)));

    auto g = gravados();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].formato, kMono8);
    EXPECT_EQ(g[0].dados.size(), 1008u);
    EXPECT_EQ(g[1].formato, (plat::FormatoPcm{11025, 8, 2}));
    EXPECT_EQ(g[1].dados, estereo);
    EXPECT_EQ(g[2].dados.size(), 900u);
}

// --- keys ----------------------------------------------------------------------

TEST_F(TvwavTeste, TeclaEsperandoNaoDeixaTocarEFicaNoBuffer) {
    teclaTexto('x');
    auto antes = plat::contagemSom();
    EXPECT_EQ(syllable::tocaWavArquivo(arquivo("t.wav", teste::imagemWav(kMono8, amostras(500)))), 0);
    EXPECT_EQ(syllable::tocaWavArquivo("nao-existe.wav"), 0);  // not even opened
    EXPECT_EQ(plat::contagemSom().sessoes, antes.sessoes);
    Bytes img = teste::imagemWav(kMono8, amostras(500));
    syllable::tocaWavMemoria(img.data(), img.size());
    EXPECT_FALSE(syllable::somOcupado());
    EXPECT_EQ(plat::contagemSom().blocos, antes.blocos);
    ASSERT_TRUE(console::teclaPressionada());
    EXPECT_EQ(console::leTecla(), 'x');
}

TEST_F(TvwavTeste, TeclaDuranteOSomParaNaHora) {
    ASSERT_TRUE(plat::escolheSaidaSom("null:realtime"));
    Bytes img = teste::imagemWav(kMono8, Bytes(22050, 128));  // 2 s
    auto inicio = Relogio::now();
    syllable::tocaWavMemoria(img.data(), img.size());
    EXPECT_TRUE(syllable::somOcupado());
    teclaTexto('y');
    EXPECT_FALSE(syllable::somOcupado());
    EXPECT_LT(Relogio::now() - inicio, 1500ms);
    EXPECT_EQ(plat::contagemSom().abertas, 0);
    ASSERT_TRUE(console::teclaPressionada());
    EXPECT_EQ(console::leTecla(), 'y');
}

// --- bad input -------------------------------------------------------------------

TEST_F(TvwavTeste, ArquivoRuimNaoTocaNada) {
    Bytes bom = teste::imagemWav(kMono8, amostras(100));
    Bytes dadosAlemDoFim = bom;
    dadosAlemDoFim.resize(44 + 50);
    Bytes formatoGrande = bom;
    formatoGrande[16] = 0x70;  // 70000 bytes of format: more than the file buffer
    formatoGrande[17] = 0x11;
    formatoGrande[18] = 0x01;
    formatoGrande.insert(formatoGrande.begin() + 36, 70000 - 16, 0);
    Bytes blocoAlemDoFim = bom;
    std::copy_n("LIST", 4, blocoAlemDoFim.begin() + 36);
    Bytes naoRiff = bom;
    naoRiff[0] = 'X';
    Bytes vinteQuatroBits = bom;
    vinteQuatroBits[34] = 24;

    struct Caso {
        const char* nome;
        Bytes conteudo;
        int resultado;     // of tocaWavArquivo
        bool tocaImagem;   // tocaWavMemoria plays it
    };
    for (const Caso& c : {Caso{"not RIFF", naoRiff, -1, false}, Caso{"empty", {}, -1, false},
                          Caso{"data past the end", dadosAlemDoFim, -1, false},
                          // An image has no file buffer to overflow.
                          Caso{"format larger than the file buffer", formatoGrande, -1, true},
                          Caso{"skipped chunk past the end", blocoAlemDoFim, -1, false},
                          Caso{"24 bits: the device's error", vinteQuatroBits, plat::SOM_FORMATO, false}}) {
        SCOPED_TRACE(c.nome);
        auto antes = plat::contagemSom();
        EXPECT_EQ(syllable::tocaWavArquivo(arquivo("ruim.wav", c.conteudo)), c.resultado);
        EXPECT_EQ(plat::contagemSom().blocos, antes.blocos);
        syllable::tocaWavMemoria(c.conteudo.data(), c.conteudo.size());
        while (syllable::somOcupado()) plat::esperaMensagem(10);
        EXPECT_EQ(plat::contagemSom().blocos, antes.blocos + (c.tocaImagem ? 1 : 0));
    }
    EXPECT_EQ(syllable::tocaWavArquivo((ini_.caminho() / "nao-existe.wav").string()), -1);
}

// --- done messages -----------------------------------------------------------------

TEST_F(TvwavTeste, BlocoDevolvidoPorDispositivoFechadoAvisaEEsperaEnter) {
    Bytes img = teste::imagemWav(kMono8, amostras(100));
    syllable::tocaWavMemoria(img.data(), img.size());
    plat::Msg concluido;
    for (plat::Msg m; plat::pegaMensagem(m);)
        if (m.id == plat::MSG_SOM_CONCLUIDO) concluido = m;
    ASSERT_EQ(concluido.id, plat::MSG_SOM_CONCLUIDO);

    // A header that is not one of the unit's blocks is ignored: no message,
    // no line read.
    plat::CabecalhoSom alheio;
    plat::Msg estranho = concluido;
    estranho.cabecalho = &alheio;
    teclaTexto('\r');
    plat::postaMensagem(estranho);
    console::processaMensagens();
    EXPECT_TRUE(console::teclaPressionada());

    // Delivered: the sound ends and the device is closed.
    plat::postaMensagem(concluido);
    EXPECT_FALSE(syllable::somOcupado());
    EXPECT_EQ(plat::contagemSom().abertas, 0);

    // The same block again, from a device that no longer exists.
    plat::postaMensagem(concluido);
    console::processaMensagens();
    std::string linha;
    for (int c = 1; c <= console::kColunas; ++c) linha += console::caractereEm(c, 1);
    EXPECT_EQ(linha.substr(0, 35), "Specified device handle is invalid.");
    EXPECT_FALSE(console::teclaPressionada());  // the Enter was read
}

}  // namespace
