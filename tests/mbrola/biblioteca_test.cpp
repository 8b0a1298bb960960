// Which synthesizer library is loaded, and that one lacking any entry point
// is refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp1252.h"
#include "platform/paths.h"
#include "tests/mbrola/apoio.h"
#include "tests/support/temporario.h"
#include "tts/mbrola.h"

namespace {

class Biblioteca : public ::testing::Test {
protected:
    void SetUp() override { ::unsetenv("TEVILA_MBROLA_LIB"); }
    void TearDown() override {
        tts::liberaMbrola();
        tts::defineBibliotecaMbrola("");
    }
};

TEST_F(Biblioteca, AllTwentyThreeNamesOrNothing) {
    tts::defineBibliotecaMbrola(motor_apoio::bibliotecaTeste());
    ASSERT_TRUE(tts::carregaMbrola());
    EXPECT_TRUE(tts::mbrolaCarregada());
    EXPECT_NE(tts::mbrola.appendf0_Phone, nullptr);
    EXPECT_NE(tts::mbrola.init_MBR, nullptr);

    // Only appendf0_Phone, which the engine never calls, is missing.
    tts::defineBibliotecaMbrola(motor_apoio::bibliotecaIncompleta());
    EXPECT_FALSE(tts::carregaMbrola());
    EXPECT_FALSE(tts::mbrolaCarregada());
    EXPECT_EQ(tts::mbrola.init_MBR, nullptr);

    tts::defineBibliotecaMbrola(motor_apoio::build() + "/teste/nao-existe.so");
    EXPECT_FALSE(tts::carregaMbrola());
    EXPECT_FALSE(tts::mbrolaCarregada());
}

TEST_F(Biblioteca, TheEnvironmentThenTheSettingThenOurOwn) {
    const std::string programa = plat::cp1252ParaUtf8(plat::caminhoPrograma());
    const std::string lib = programa.substr(0, programa.rfind('/') + 1) + "../lib/";
    EXPECT_EQ(tts::bibliotecaMbrola(), lib + "libtevila_difones.so");
    // A bare name of one of ours is found beside it; any other is left to
    // the system's search.
    tts::defineBibliotecaMbrola("libtevila_ponte.so");
    EXPECT_EQ(tts::bibliotecaMbrola(), lib + "libtevila_ponte.so");
    tts::defineBibliotecaMbrola("libmbrola.so");
    EXPECT_EQ(tts::bibliotecaMbrola(), "libmbrola.so");
    tts::defineBibliotecaMbrola("c:\\bibliotecas\\teste.so");
    EXPECT_EQ(tts::bibliotecaMbrola(), std::string(TEVILA_DATA_ROOT) + "/bibliotecas/teste.so");
    {
        teste::Ambiente amb("TEVILA_MBROLA_LIB", motor_apoio::bibliotecaTeste());
        EXPECT_EQ(tts::bibliotecaMbrola(), motor_apoio::bibliotecaTeste());
        EXPECT_TRUE(tts::carregaMbrola());
    }
    EXPECT_EQ(tts::bibliotecaMbrola(), std::string(TEVILA_DATA_ROOT) + "/bibliotecas/teste.so");
}

}  // namespace
