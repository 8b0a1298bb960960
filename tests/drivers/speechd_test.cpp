// The type 5 driver on a real, private speech-dispatcher with the espeak-ng
// module, its audio in a private PulseAudio null sink (so speech takes its
// real time).
#include <gtest/gtest.h>

#include <functional>

#include "console/TvCrt.h"
#include "drivers/tvSapi5.h"
#include "drivers/tvsapi.h"
#include "platform/clock.h"
#include "tests/support/espera.h"
#include "tests/support/speechd_privado.h"

namespace {

using teste::esperaAte;

const char* kLongo =
    "Listagem da estrutura do diretório. Função retornou com trinta e quatro diretórios, "
    "e cada um deles será lido em voz alta, um depois do outro, até o fim da lista.";

class Speechd : public ::testing::Test {
protected:
    static void SetUpTestSuite() { servidor = new teste::ServidorSpeechd; }
    static void TearDownTestSuite() {
        delete servidor;
        servidor = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(servidor->iniciado()) << servidor->log(); }
    void TearDown() override {
        drivers::Sapi5Stop();
        drivers::Sapi5End();
        console::reiniciaJanela();
    }
    static teste::ServidorSpeechd* servidor;
};
teste::ServidorSpeechd* Speechd::servidor = nullptr;

TEST_F(Speechd, SpeaksInRealTimeAndStopsAtOnce) {
    ASSERT_TRUE(drivers::Sapi5Start(1, 0, 0, ""));
    drivers::Sapi5Speak("um");
    EXPECT_TRUE(drivers::Sapi5Busy());
    EXPECT_TRUE(esperaAte([] { return !drivers::Sapi5Busy(); }, 5000));

    drivers::Sapi5Speak(kLongo);
    plat::dorme(1000);
    EXPECT_TRUE(drivers::Sapi5Busy());
    drivers::Sapi5Stop();
    EXPECT_FALSE(drivers::Sapi5Busy());
    // The server takes texts again after the stop, blanks and empty ones too.
    drivers::Sapi5Speak("");
    drivers::Sapi5Speak("dois");
    EXPECT_TRUE(esperaAte([] { return !drivers::Sapi5Busy(); }, 5000));
    EXPECT_FALSE(drivers::Sapi5Perdido());
}

TEST_F(Speechd, VoiceNumbersRatesAndTheFileCase) {
    // Beyond the voices: the first voice; a number inside lists them.
    EXPECT_TRUE(drivers::Sapi5Start(100000, 5, 0, ""));
    EXPECT_TRUE(drivers::Sapi5Start(2, -11, 0, ""));  // a refused rate keeps the voice's own
    drivers::Sapi5Speak("três");
    EXPECT_TRUE(esperaAte([] { return !drivers::Sapi5Busy(); }, 5000));
    // The protocol cannot write a file.
    EXPECT_FALSE(drivers::Sapi5Start(1, 0, 0, "saida.wav"));
}

TEST(SpeechdAusente, NoServerFailsTheStart) {
    teste::DiretorioTemporario dir;
    teste::Ambiente a("SPEECHD_ADDRESS", "unix_socket:" + dir.str() + "/nada.sock");
    const long long t0 = plat::milissegundos();
    EXPECT_FALSE(drivers::SynthStart(1, 0, 0, "", 5));
    EXPECT_LT(plat::milissegundos() - t0, 2000);
}

TEST(SpeechdMorto, AKilledServerIsNoticedWithinASecond) {
    teste::ServidorSpeechd servidor;
    ASSERT_TRUE(servidor.iniciado()) << servidor.log();
    ASSERT_TRUE(drivers::SynthStart(1, 0, 0, "", 5));
    drivers::SynthSpeak(kLongo);
    plat::dorme(500);
    ASSERT_TRUE(drivers::SynthBusy(0));
    servidor.mata();
    const long long t0 = plat::milissegundos();
    EXPECT_TRUE(esperaAte([] { return !drivers::SynthBusy(0); }, 3000));
    EXPECT_LT(plat::milissegundos() - t0, 1500);
    EXPECT_TRUE(drivers::servidorPerdido());
    EXPECT_EQ(drivers::tomaTextoInterrompido(), kLongo);
    drivers::SynthSpeak("nada");  // goes nowhere, and returns
    drivers::SynthEnd();
    console::reiniciaJanela();
}

}  // namespace
