// The types 4 and 54 drivers on the real libespeak-ng, through the sound
// layer's null, real-time null and file backends, and into output files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "console/TvCrt.h"
#include "drivers/TVSAPI54.h"
#include "drivers/espeak_motor.h"
#include "drivers/tvsapi4.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "tests/support/espera.h"
#include "tests/support/temporario.h"

namespace {

using teste::esperaAte;

// The tests rely on this sentence giving more than 44100 bytes of sound, and on its playing in
// real time for clearly longer than the engine takes to make it.
const std::string kFrase =
    "Listagem da estrutura do diretório, com todos os subdiretórios encontrados nele.";

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> le(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Bytes of sound in a WAV file written by the drivers; -1 when malformed.
long bytesDeSom(const std::filesystem::path& p) {
    const std::vector<uint8_t> d = le(p);
    plat::ImagemWav w;
    // Only 16-bit mono passes, so every sample is two bytes and the byte counts of two files at
    // the same rate compare as lengths.
    if (!plat::analisaWav(d.data(), d.size(), w) || w.formato.bits != 16 || w.formato.canais != 1) return -1;
    return static_cast<long>(w.tamanho);
}

class Espeak : public ::testing::Test {
protected:
    // Both drivers are ended whichever one the test started, so a test cut short by an ASSERT
    // leaves no voice running. The sound output is changed only once neither driver is using it.
    void TearDown() override {
        drivers::Sapi4End();
        drivers::Sapi54End();
        plat::escolheSaidaSom("");
        console::reiniciaJanela();
    }
};

TEST_F(Espeak, BrazilianPortugueseVoicesComeFirstAndMbrolaOnesAreLeftOut) {
    const auto& v = drivers::vozesEspeak();
    ASSERT_GT(v.size(), 10u);
    EXPECT_EQ(v[0].lingua, "pt-br");
    // This only ever goes from false to true: after the first voice of another language, a further
    // pt-br one fails, so the Brazilian voices must form one block at the front.
    bool outras = false;
    for (const auto& voz : v) {
        // rfind with position 0 can match only at the start, so it gives 0 for an identifier
        // beginning with "mb/" and npos for the others.
        EXPECT_NE(voz.identificador.rfind("mb/", 0), 0u) << voz.identificador;
        if (voz.lingua != "pt-br") outras = true;
        else EXPECT_FALSE(outras) << "a Brazilian voice after another language: " << voz.nome;
    }
}

TEST_F(Espeak, Type4InRealTimeTellsQueuedTextFromAudioStillPlaying) {
    ASSERT_TRUE(plat::escolheSaidaSom("null:realtime"));
    ASSERT_TRUE(drivers::Sapi4Start(1, 0, 0, ""));
    drivers::Sapi4Speak(kFrase);
    EXPECT_TRUE(drivers::Sapi4Busy(0));
    // The engine ends the text long before its sound has played.
    ASSERT_TRUE(esperaAte([] { return !drivers::Sapi4Busy(1); }, 5000));
    // Mode 1 has just gone idle, so what mode 0 still reports is sound being played. The real-time
    // output is what keeps this gap open long enough to be seen.
    EXPECT_TRUE(drivers::Sapi4Busy(0));
    EXPECT_TRUE(esperaAte([] { return !drivers::Sapi4Busy(0); }, 15000));
}

TEST_F(Espeak, StopSilencesALongTextAtOnce) {
    ASSERT_TRUE(plat::escolheSaidaSom("null:realtime"));
    std::string longo;
    for (int i = 0; i < 200; ++i) longo += kFrase + " ";
    // Function pointers let the same steps run over both drivers. The lambda without captures
    // fixes the mode of Sapi4Busy at 0, which gives it the argument-free form that Sapi54Busy
    // already has.
    struct Caso {
        const char* nome;
        bool (*start)(int32_t, int32_t, int32_t, std::string_view);
        void (*speak)(std::string_view);
        bool (*busy)();
        void (*stop)();
        void (*end)();
        long long limiteMs;  // type 4 waits 50 + 150 ms around the reset
    } casos[] = {
        {"4", drivers::Sapi4Start, drivers::Sapi4Speak, [] { return drivers::Sapi4Busy(0); },
         drivers::Sapi4Stop, drivers::Sapi4End, 400},
        {"54", drivers::Sapi54Start, drivers::Sapi54Speak, drivers::Sapi54Busy, drivers::Sapi54Stop,
         drivers::Sapi54End, 200},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(c.start(1, 0, 0, "")) << c.nome;
        c.speak(longo);
        ASSERT_TRUE(esperaAte([] { return plat::contagemSom().bytes > 0; }, 2000));
        plat::dorme(300);
        const long long t0 = plat::milissegundos();
        c.stop();
        EXPECT_LT(plat::milissegundos() - t0, c.limiteMs) << c.nome;
        EXPECT_FALSE(c.busy()) << c.nome;
        // The count is read after the stop and again 200 ms later. At real-time pace a voice still
        // feeding the output would have added bytes in between.
        const uint64_t depois = plat::contagemSom().bytes;
        plat::dorme(200);
        EXPECT_EQ(plat::contagemSom().bytes, depois) << c.nome << ": sound after the stop";
        c.end();
    }
}

TEST_F(Espeak, OutputFilesGetTheSpeechAsWav) {
    teste::DiretorioTemporario dir;
    const auto a4 = dir.caminho() / "quatro.wav";
    const auto a54 = dir.caminho() / "cinquenta.wav";
    ASSERT_TRUE(drivers::Sapi4Start(1, 0, 0, a4.string()));
    drivers::Sapi4Speak(kFrase);
    // Type 4 is polled until idle before its end, so that the whole sentence is in the file; type
    // 54 below needs no such wait.
    ASSERT_TRUE(esperaAte([] { return !drivers::Sapi4Busy(0); }, 10000));
    drivers::Sapi4End();
    ASSERT_TRUE(drivers::Sapi54Start(1, 0, 0, a54.string()));
    drivers::Sapi54Speak(kFrase);
    drivers::Sapi54End();  // waits for the voice
    // Same voice, same default rate: about the same length.
    const long b4 = bytesDeSom(a4), b54 = bytesDeSom(a54);
    // 22050 samples of two bytes are 44100 bytes, one second of sound at 22050 Hz. A malformed
    // file counts as -1 and fails here too.
    EXPECT_GT(b4, 22050 * 2);
    EXPECT_NEAR(b54, b4, b4 / 10);
    EXPECT_EQ(plat::contagemSom().abertas, 0);  // nothing went to the device

    // The folder "nao" was not created, so the file cannot be opened, and both drivers must say so
    // at the start and not at the first text.
    EXPECT_FALSE(drivers::Sapi4Start(1, 0, 0, (dir.caminho() / "nao/existe.wav").string()));
    EXPECT_FALSE(drivers::Sapi54Start(1, 0, 0, (dir.caminho() / "nao/existe.wav").string()));
}

TEST_F(Espeak, RatesAndSpeedsChangeTheLength) {
    teste::DiretorioTemporario dir;
    // The speed goes into the file name, giving v-10, v10, v100 and v300, so no run overwrites
    // another. EXPECT and ADD_FAILURE are used because the ASSERT macros return without a value,
    // which a lambda returning a long does not allow.
    auto duracao = [&](auto start, auto speak, auto end, int velocidade) {
        const auto p = dir.caminho() / ("v" + std::to_string(velocidade) + ".wav");
        EXPECT_TRUE(start(1, velocidade, 0, p.string()));
        speak(kFrase);
        if (!esperaAte([] { return !drivers::Sapi4Busy(0); }, 10000)) ADD_FAILURE();
        end();
        return bytesDeSom(p);
    };
    const long lento54 = duracao(drivers::Sapi54Start, drivers::Sapi54Speak, drivers::Sapi54End, -10);
    const long rapido54 = duracao(drivers::Sapi54Start, drivers::Sapi54Speak, drivers::Sapi54End, 10);
    // The slow file must be over one and a half times the fast one: with 40000 bytes at rate 10,
    // rate -10 has to give more than 60000.
    EXPECT_GT(lento54, rapido54 * 3 / 2);
    const long lento4 = duracao(drivers::Sapi4Start, drivers::Sapi4Speak, drivers::Sapi4End, 100);
    const long rapido4 = duracao(drivers::Sapi4Start, drivers::Sapi4Speak, drivers::Sapi4End, 300);
    EXPECT_GT(lento4, rapido4 * 2);
}

TEST_F(Espeak, TheFileBackendGetsTheServersSound) {
    teste::DiretorioTemporario dir;
    ASSERT_TRUE(plat::escolheSaidaSom("file:" + dir.str()));
    ASSERT_TRUE(drivers::Sapi54Start(1, 0, 0, ""));
    drivers::Sapi54Speak(kFrase);
    // The end waits for the voice, so the folder is listed only after the sentence has been spoken
    // in full.
    drivers::Sapi54End();
    std::vector<std::filesystem::path> arquivos(std::filesystem::directory_iterator(dir.caminho()), {});
    ASSERT_EQ(arquivos.size(), 1u);
    EXPECT_GT(bytesDeSom(arquivos[0]), 22050 * 2);
}

}  // namespace
