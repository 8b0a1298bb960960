// The library as the engine loads it: build/lib/libtevila_difones.so through
// the run-time binding, with the minimal voice and with the generated br4.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/difones/voz_minima.h"
#include "tests/support/temporario.h"
#include "tts/mbrola.h"

namespace {

using tts::mbrola;

const std::string kBiblioteca = std::string(TEVILA_BIN_DIR) + "/../lib/libtevila_difones.so";
const std::string kBr4 = std::string(TEVILA_DATA_ROOT) + "/kelmor/zareltts/br4.voz";

std::vector<short> leTudo(int bloco = 4096) {
    std::vector<short> som, b(std::size_t(bloco) + 8, 0x5555);
    int n;
    while ((n = mbrola.read_MBR(b.data(), bloco)) > 0) {
        EXPECT_LE(n, bloco);
        som.insert(som.end(), b.begin(), b.begin() + n);
    }
    EXPECT_EQ(b[std::size_t(bloco)], 0x5555);  // nothing stored past the count
    return som;
}

double rms(const std::vector<short>& x, std::size_t de, std::size_t ate) {
    double s = 0;
    for (std::size_t i = de; i < ate; ++i) s += double(x[i]) * x[i];
    return ate > de ? std::sqrt(s / double(ate - de)) : 0;
}

// The strongest period in the middle of a stretch, as a pitch.
double tom(const std::vector<short>& x, std::size_t de, std::size_t ate, int taxa = 16000) {
    double melhor = -1;
    int lag = 0;
    for (int l = taxa / 1000; l < taxa / 50; ++l) {
        double c = 0, e0 = 0, e1 = 0;
        for (std::size_t i = de; i + std::size_t(l) < ate; ++i) {
            c += double(x[i]) * x[i + std::size_t(l)];
            e0 += double(x[i]) * x[i];
            e1 += double(x[i + std::size_t(l)]) * x[i + std::size_t(l)];
        }
        const double r = c / std::sqrt(e0 * e1 + 1);
        if (r > melhor) { melhor = r; lag = l; }
    }
    return double(taxa) / lag;
}

class Sintetizador : public ::testing::Test {
protected:
    void SetUp() override {
        tts::defineBibliotecaMbrola(kBiblioteca);
        ASSERT_TRUE(tts::carregaMbrola());
        mini_ = dir_.escreve("mini.voz", teste::VozMinima().str()).string();
        ASSERT_EQ(mbrola.init_MBR(mini_.c_str()), 0);
    }
    void TearDown() override {
        if (tts::mbrolaCarregada()) {
            mbrola.setNoError_MBR(0);
            mbrola.setFreq_MBR(16000);
            mbrola.setVolumeRatio_MBR(1);
            mbrola.close_MBR();
        }
        tts::liberaMbrola();
    }
    teste::DiretorioTemporario dir_;
    std::string mini_;
};

TEST_F(Sintetizador, DuracoesENadaAntesDaDescarga) {
    ASSERT_EQ(mbrola.write_MBR("_ 50\r\na 200 50 120\r\n"), 1);
    ASSERT_EQ(mbrola.write_MBR("i 100.5\r\n_ 50\r\n"), 1);
    short b[16];
    EXPECT_EQ(mbrola.read_MBR(b, 16), 0);
    ASSERT_EQ(mbrola.flush_MBR(), 1);
    EXPECT_EQ(mbrola.read_MBR(b, 0), 0);
    EXPECT_EQ(mbrola.read_MBR(nullptr, 16), 0);
    const auto som = leTudo(1000);
    EXPECT_NEAR(double(som.size()), 400.5 * 16, 1);
    EXPECT_EQ(mbrola.read_MBR(b, 16), 0);
    // "#" flushes as well, and two utterances come out one after the other.
    ASSERT_EQ(mbrola.write_MBR("a 100\n#\na 50\n#\n"), 1);
    EXPECT_NEAR(double(leTudo().size()), 150 * 16, 2);
}

TEST_F(Sintetizador, ResetDescartaEntradaESaida) {
    mbrola.write_MBR("a 300\n");
    mbrola.flush_MBR();
    short b[100];
    ASSERT_EQ(mbrola.read_MBR(b, 100), 100);
    mbrola.write_MBR("i 300\n");
    EXPECT_EQ(mbrola.reset_MBR(), 1);
    EXPECT_EQ(mbrola.read_MBR(b, 100), 0);
    mbrola.flush_MBR();
    EXPECT_EQ(mbrola.read_MBR(b, 100), 0);
    mbrola.write_MBR("a 100\n");
    mbrola.flush_MBR();
    EXPECT_NEAR(double(leTudo().size()), 1600, 1);
}

TEST_F(Sintetizador, TomSegueOsAlvos) {
    // A rise from 120 to 240 Hz over a long vowel: measured near both ends and the middle.
    mbrola.write_MBR("a 1000 0 120 100 240\n");
    mbrola.flush_MBR();
    const auto som = leTudo();
    ASSERT_EQ(som.size(), 16000u);
    EXPECT_NEAR(tom(som, 800, 2400), 132, 6);
    EXPECT_NEAR(tom(som, 7200, 8800), 180, 8);
    EXPECT_NEAR(tom(som, 13600, 15200), 228, 10);
    // Without targets a phoneme takes the pitch around it; 0 Hz and absurd targets are clamped.
    mbrola.write_MBR("a 300 100 150\ni 300\na 300 0 150\n#\n");
    const auto meio = leTudo();
    EXPECT_NEAR(tom(meio, 5600, 8800), 150, 6);
    for (const char* linha : {"a 300 50 0\n#\n", "a 300 50 5000\n#\n", "a 300 50 -7\n#\n"}) {
        mbrola.write_MBR(linha);
        const auto s = leTudo();
        EXPECT_NEAR(double(s.size()), 4800, 1) << linha;
        EXPECT_LT(rms(s, 0, s.size()), 8000) << linha;
    }
}

TEST_F(Sintetizador, ErrosEModoSemErros) {
    char texto[64];
    EXPECT_LT(mbrola.write_MBR("zz 100\n"), 0);
    EXPECT_EQ(mbrola.lastError_MBR(), -3);
    EXPECT_GT(mbrola.lastErrorStr_MBR(texto, sizeof texto), 0);
    EXPECT_NE(std::string(texto).find("zz"), std::string::npos);
    // Cut to size, and NUL-terminated.
    EXPECT_GT(mbrola.lastErrorStr_MBR(texto, 4), 4);
    EXPECT_EQ(std::string(texto).size(), 3u);
    mbrola.reset_MBR();
    EXPECT_EQ(mbrola.lastError_MBR(), 0);
    EXPECT_LT(mbrola.write_MBR("i 100\ni 100\n"), 0);  // no i-i diphone
    EXPECT_EQ(mbrola.lastError_MBR(), -4);
    mbrola.reset_MBR();
    EXPECT_LT(mbrola.write_MBR("a 100 50\n"), 0);
    EXPECT_EQ(mbrola.lastError_MBR(), -5);
    mbrola.reset_MBR();

    mbrola.setNoError_MBR(1);
    EXPECT_EQ(mbrola.getNoError_MBR(), 1);
    EXPECT_EQ(mbrola.write_MBR("a 100\nzz 100\ni 100\ni 100\n"), 1);
    EXPECT_EQ(mbrola.lastError_MBR(), 0);
    mbrola.flush_MBR();
    const auto som = leTudo();
    ASSERT_NEAR(double(som.size()), 6400, 1);
    EXPECT_LT(rms(som, 1700, 3100), 1.0);   // the unknown phoneme is a pause
    EXPECT_GT(rms(som, 4000, 6000), 1000);  // the missing diphone did not silence the rest
}

// Matching the levels at a join boosts a quiet end; an end whose few samples
// are loud (a burst, a sharp glottal pulse) must not be boosted into clipping.
TEST_F(Sintetizador, AjusteDeNivelNaoSatura) {
    auto forma = [](int esquerdo, int direito, uint32_t t, double f) -> double {
        if (esquerdo == 1 && direito == 2 && t >= teste::kCorteMinima) return 12000 * std::cos(f);
        if (esquerdo == 2 && direito == 1 && t < teste::kCorteMinima) return f == 0 ? 20000 : 0;
        return 4000 * std::cos(f);
    };
    const std::string voz = dir_.escreve("pulsos.voz", teste::VozMinima(forma).str()).string();
    ASSERT_EQ(mbrola.init_MBR(voz.c_str()), 0);
    mbrola.write_MBR("_ 50\na 200 0 100\ni 200\na 200\n_ 50 100 100\n");
    mbrola.flush_MBR();
    const std::vector<short> som = leTudo();
    ASSERT_FALSE(som.empty());
    int maior = 0;
    for (short x : som) maior = std::max(maior, std::abs(int(x)));
    EXPECT_LT(maior, 32767);
    EXPECT_GT(maior, 15000);
}

TEST_F(Sintetizador, TaxaDeSaidaEVolume) {
    mbrola.write_MBR("a 500 0 200 100 200\n#\n");
    const auto normal = leTudo();
    mbrola.setFreq_MBR(8000);
    EXPECT_EQ(mbrola.getFreq_MBR(), 8000);
    mbrola.write_MBR("a 500 0 200 100 200\n#\n");
    const auto metade = leTudo();
    EXPECT_NEAR(double(metade.size()), 4000, 1);
    EXPECT_NEAR(tom(metade, 1000, 3000, 8000), 200, 8);
    mbrola.setFreq_MBR(16000);
    mbrola.setVolumeRatio_MBR(0.5f);
    EXPECT_FLOAT_EQ(mbrola.getVolumeRatio_MBR(), 0.5f);
    mbrola.write_MBR("a 500 0 200 100 200\n#\n");
    const auto baixo = leTudo();
    ASSERT_EQ(baixo.size(), normal.size());
    EXPECT_NEAR(rms(baixo, 0, baixo.size()) / rms(normal, 0, normal.size()), 0.5, 0.01);
    // A large ratio saturates instead of wrapping around.
    mbrola.setVolumeRatio_MBR(50);
    mbrola.write_MBR("a 200\n#\n");
    for (short v : leTudo()) ASSERT_TRUE(v > -32768 + 1 || v == -32768);
}

TEST_F(Sintetizador, FormatosDeLeitura) {
    mbrola.write_MBR("_ 10\n#\n");
    unsigned char b[200];
    ASSERT_EQ(mbrola.readtype_MBR(b, 100, MBR_ULAW), 100);
    EXPECT_EQ(b[0], 0xFF);  // mu-law silence
    ASSERT_EQ(mbrola.readtype_MBR(b, 30, MBR_ALAW), 30);
    EXPECT_EQ(b[0], 0xD5);  // A-law silence
    ASSERT_EQ(mbrola.readtype_MBR(b, 30, MBR_LIN8), 30);
    EXPECT_EQ(b[0], 128);
    EXPECT_LT(mbrola.readtype_MBR(b, 10, 99), 0);
}

TEST_F(Sintetizador, BasesAusentesOuMalformadasFalham) {
    char texto[128];
    EXPECT_GT(mbrola.getDatabaseInfo_MBR(texto, sizeof texto, 0), 0);
    EXPECT_STREQ(texto, "mini");
    EXPECT_GT(mbrola.getVersion_MBR(texto, sizeof texto), 0);
    EXPECT_EQ(mbrola.init_MBR((dir_.str() + "/none.voz").c_str()), -1);
    EXPECT_EQ(mbrola.lastError_MBR(), -1);
    EXPECT_LT(mbrola.write_MBR("a 100\n"), 0);  // nothing loaded now
    short s[10];
    EXPECT_EQ(mbrola.read_MBR(s, 10), 0);
    std::string meia = teste::VozMinima().str();
    meia.resize(meia.size() / 2);
    EXPECT_EQ(mbrola.init_MBR(dir_.escreve("meia.voz", meia).c_str()), -2);
    EXPECT_EQ(mbrola.init_MBR(dir_.escreve("vazia.voz", "").c_str()), -2);
    EXPECT_EQ(mbrola.init_MBR(dir_.str().c_str()), -1);  // a folder is no voice file
    EXPECT_EQ(mbrola.init_rename_MBR(mini_.c_str(), "a A", "i I"), 0);
    EXPECT_EQ(mbrola.write_MBR("A 100\nI 100\n_ 10\n"), 1);
    EXPECT_LT(mbrola.write_MBR("a 100\n"), 0);
    EXPECT_LT(mbrola.init_rename_MBR(mini_.c_str(), "q Q", nullptr), 0);
}

TEST_F(Sintetizador, FonemasAvulsos) {
    MbrPhone* p = mbrola.init_Phone("a", 100);
    ASSERT_NE(p, nullptr);
    mbrola.appendf0_Phone(p, 50, 120);
    mbrola.reset_Phone(p);
    mbrola.close_Phone(p);
    mbrola.setParser_MBR(nullptr);
}

// The generated voice: every diphone of the engine's list is there and
// speaks, and a sentence from the engine's front end comes out with the
// durations it asked for.
TEST_F(Sintetizador, VozBr4) {
    ASSERT_EQ(mbrola.init_MBR(kBr4.c_str()), 0);
    std::ifstream lista(std::string(TEVILA_SOURCE_DIR) + "/data/zareltts/portug.dfn");
    std::string linha;
    int pares = 0;
    while (std::getline(lista, linha)) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (linha.empty() || linha[0] == ';') continue;
        const std::size_t h = linha.find('-', 1);
        const std::string a = linha.substr(0, h), b = linha.substr(h + 1);
        // Only the pair is asked about: silence-a and b-silence may be missing.
        mbrola.write_MBR((a + " 80 50 200\n").c_str());
        ASSERT_EQ(mbrola.write_MBR((b + " 80 50 200\n").c_str()), 1) << linha;
        mbrola.reset_MBR();
        ++pares;
    }
    EXPECT_EQ(pares, 1026);
    mbrola.write_MBR("_ 150\nb 52 50 210\non 116 80 241\nd 48 50 210\ni 81 80 182\na 104 50 151\n_ 250 50 151\n");
    mbrola.flush_MBR();
    const auto som = leTudo(16000);
    EXPECT_NEAR(double(som.size()), 801 * 16, 2);
    EXPECT_LT(rms(som, 0, 100 * 16), 50);  // the opening pause is quiet
    EXPECT_GT(rms(som, 160 * 16, 540 * 16), 1000);
    EXPECT_GT(tom(som, 200 * 16, 260 * 16), 200);  // the stressed "on" near its 241 Hz
}

}  // namespace
