// The internal speech driver: its settings from section ZARELTTS and the
// registry, the factors it starts the engine with, and a key cutting speech.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/TvCrt.h"
#include "drivers/tvtts.h"
#include "platform/cp1252.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "tests/mbrola/apoio.h"
#include "tests/support/temporario.h"
#include "tts/mbrola.h"
#include "tts/uttsZarel.h"

using namespace plat::literais;

namespace {

class Driver : public ::testing::Test {
protected:
    void SetUp() override { ::unsetenv("TEVILA_MBROLA_LIB"); }
    void TearDown() override {
        drivers::TtsEnd();
        while (console::teclaPressionada()) console::leTecla();
        plat::escolheSaidaSom("");
    }
    // TEVILA.INI with these lines in section ZARELTTS, and the settings read again.
    void configura(const std::string& zareltts) {
        pasta_.escreve("TEVILA.INI", "[TRADUTOR]\r\nSAPI=N\r\n[ZARELTTS]\r\n" + zareltts);
        drivers::leAjustesTts();
    }
    // The data files where the settings' directory points when DIR names them.
    std::string comDados() {
        return "DIR=" + std::string(TEVILA_DATA_ROOT) + "/kelmor/zareltts\r\nBIBLIOTECA=" +
               motor_apoio::bibliotecaTeste() + "\r\n";
    }

    teste::DiretorioTemporario pasta_;
    teste::Ambiente windows_{"TEVILA_WINDIR", pasta_.str()};
    std::string registro_ = pasta_.str() + "/chamadas";
    teste::Ambiente registra_{"TEVILA_MBROLA_TESTE_REGISTRO", registro_};
};

TEST_F(Driver, Settings) {
    configura("");
    const drivers::AjustesTts& a = drivers::ajustesTts();
    EXPECT_EQ(a.banco, "br4");
    EXPECT_EQ(a.diretorio, "\\kelmor\\zareltts\\");
    EXPECT_EQ(a.regras, "\\kelmor\\zareltts\\portug.nrl");
    EXPECT_EQ(a.difones, "\\kelmor\\zareltts\\portug.dfn");

    configura("MBROLA_DB=c:\\voz\\br4.voz\r\nDIR=c:\\dados\r\nBASE=outra\r\n");
    EXPECT_EQ(a.banco, "c:\\voz\\br4.voz");
    EXPECT_EQ(a.excessoes, "c:\\dados\\outra.exc");
    EXPECT_EQ(a.abreviaturas, "c:\\dados\\outra.abr");
    EXPECT_EQ(a.prosodia, "c:\\dados\\outra.pro");

    // Without DIR: the directory of the voice's registry entry, always the
    // key BR4 whatever the database.
    pasta_.escreve("registro.reg",
                   "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\TCTS\\Mbrola\\databases\\BR4]\r\n"
                   "@=\"d:\\\\mbrola\\\\br4\"\r\n");
    configura("MBROLA_DB=br3\r\n");
    EXPECT_EQ(a.regras, "d:\\mbrola\\portug.nrl");
    EXPECT_EQ(a.banco, "br3");
}

// Pitch -11 gives a pitch factor of 0: every target is 0 Hz, and the
// synthesizer gets them all.
TEST_F(Driver, PitchFactorZeroGivesTargetsOfZeroHertz) {
    configura(comDados());
    ASSERT_TRUE(drivers::TtsStart(0, 0, -11, ""));
    drivers::TtsSpeak("Uma casa amarela? Sim.");
    int alvos = 0;
    for (const std::string& c : motor_apoio::linhas(registro_)) {
        if (!c.starts_with("write ") || c.size() < 7 || c[6] == ';') continue;
        std::istringstream s(c.substr(6));
        std::string nome;
        double duracao, posicao, tom;
        s >> nome >> duracao;
        while (s >> posicao >> tom) {
            EXPECT_EQ(tom, 0) << c;
            ++alvos;
        }
    }
    EXPECT_GT(alvos, 0);
}

TEST_F(Driver, AFailedStartIsReportedAndEndsCleanly) {
    configura(comDados() + "BIBLIOTECA=" + pasta_.str() + "/nao-existe.so\r\n");
    EXPECT_EQ(drivers::ajustesTts().biblioteca, motor_apoio::bibliotecaTeste()) << "the first key wins";
    configura("DIR=" + std::string(TEVILA_DATA_ROOT) + "/kelmor/zareltts\r\nBIBLIOTECA=" + pasta_.str() +
              "/nao-existe.so\r\n");
    EXPECT_FALSE(drivers::TtsStart(0, 0, 0, ""));
    EXPECT_FALSE(drivers::TtsBusy());
    drivers::TtsEnd();
    // The environment's library is taken over the setting.
    teste::Ambiente amb("TEVILA_MBROLA_LIB", motor_apoio::bibliotecaTeste());
    EXPECT_TRUE(drivers::TtsStart(0, 0, 0, ""));
}

TEST_F(Driver, AKeyStopsSpeechAtTheNextBusyTest) {
    ASSERT_TRUE(plat::escolheSaidaSom("null:realtime"));
    configura(comDados());
    ASSERT_TRUE(drivers::TtsStart(0, 0, 0, ""));
    drivers::TtsSpeak("Listagem da estrutura do diretório"_cp);
    EXPECT_TRUE(drivers::TtsBusy()) << "playing in real time";
    plat::Msg m;
    m.id = plat::MSG_CARACTERE;
    m.tecla = 'x';
    plat::postaMensagem(m);
    console::processaMensagens();
    EXPECT_FALSE(drivers::TtsBusy());
    EXPECT_FALSE(tts::ocupado());
    ASSERT_TRUE(console::teclaPressionada()) << "the key stays for the program";
    EXPECT_EQ(console::leTecla(), 'x');
}

}  // namespace
