// The bridge to the mbrola program, over a stand-in of our own that follows
// the program's protocol, put first on PATH.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/mbrola/apoio.h"
#include "tests/support/temporario.h"
#include "tts/mbrola.h"
#include "tts/uttsZarel.h"

namespace {

using Relogio = std::chrono::steady_clock;
const auto& m = tts::mbrola;

class Ponte : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("TEVILA_MBROLA_LIB");
        tts::defineBibliotecaMbrola(motor_apoio::bibliotecaPonte());
        ASSERT_TRUE(tts::carregaMbrola());
        pasta_.escreve("br4", "uma voz");
    }
    void TearDown() override {
        if (tts::mbrolaCarregada()) m.close_MBR();
        tts::liberaMbrola();
        tts::defineBibliotecaMbrola("");
        // Every stand-in the bridge started has ended and been reaped.
        // Every stand-in is a child of this process: one not yet reaped
        // would still answer kill 0.
        for (pid_t pid : processos()) {
            if (::kill(pid, 0) == 0) {
                ADD_FAILURE() << "mbrola " << pid << " still there";
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }
    std::vector<pid_t> processos() const {
        std::vector<pid_t> v;
        for (const std::string& l : motor_apoio::linhas(pasta_.str() + "/pid")) v.push_back(std::atoi(l.c_str()));
        return v;
    }
    bool inicia() { return m.init_MBR((pasta_.str() + "/br4").c_str()) >= 0; }
    // Reads until the bridge says there is no more.
    std::vector<short> leTudo() {
        std::vector<short> tudo;
        short bloco[16000];
        for (int n; (n = m.read_MBR(bloco, 16000)) > 0;) tudo.insert(tudo.end(), bloco, bloco + n);
        return tudo;
    }
    // Reads without a flush until n samples came or two seconds passed.
    std::vector<short> leAte(std::size_t n) {
        std::vector<short> tudo;
        short bloco[16000];
        const auto fim = Relogio::now() + std::chrono::seconds(2);
        while (tudo.size() < n && Relogio::now() < fim) {
            int k = m.read_MBR(bloco, 16000);
            tudo.insert(tudo.end(), bloco, bloco + k);
        }
        return tudo;
    }

    teste::DiretorioTemporario pasta_;
    teste::Ambiente caminho_{"PATH", motor_apoio::pastaMbrolaFalso() + ":" + std::getenv("PATH")};
    teste::Ambiente pid_{"TEVILA_MBROLA_FALSO_PID", pasta_.str() + "/pid"};
};

TEST_F(Ponte, AFlushDeliversEverythingQueued) {
    ASSERT_TRUE(inicia());
    m.setNoError_MBR(1);
    EXPECT_EQ(m.write_MBR("a 100 50 120\r\n"), 0);
    EXPECT_EQ(m.write_MBR("b 50\r\n"), 0);
    EXPECT_EQ(m.flush_MBR(), 0);
    const std::vector<short> s = leTudo();
    // 100 ms and 50 ms of phonemes, then the 320 samples of silence "#" adds.
    ASSERT_EQ(s.size(), 1600u + 800 + 320);
    for (std::size_t i = 0; i < 2400; ++i) ASSERT_EQ(s[i], 1 + static_cast<short>(i % 1000)) << i;
    for (std::size_t i = 2400; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
    EXPECT_EQ(m.lastError_MBR(), 0);
}

TEST_F(Ponte, PhonemesWithoutTargetsWaitForOne) {
    ASSERT_TRUE(inicia());
    m.write_MBR("a 100\r\n");
    short bloco[16000];
    const auto antes = Relogio::now();
    EXPECT_EQ(m.read_MBR(bloco, 16000), 0) << "held, and a read without a flush does not wait";
    EXPECT_LT(Relogio::now() - antes, std::chrono::milliseconds(100));
    m.write_MBR("b 100 0 100\r\n");
    EXPECT_EQ(leAte(3200).size(), 3200u);
}

TEST_F(Ponte, AResetDropsHeldInput) {
    ASSERT_TRUE(inicia());
    m.write_MBR("a 1000\r\n");
    EXPECT_EQ(m.reset_MBR(), 0);
    m.write_MBR("b 10 50 100\r\n");
    m.flush_MBR();
    EXPECT_EQ(leTudo().size(), 160u + 320);
    EXPECT_EQ(processos().size(), 1u) << "the same program went on";
}

TEST_F(Ponte, ALineItCannotReadEndsItAndAResetStartsItAgain) {
    ASSERT_TRUE(inicia());
    m.write_MBR("a dez\r\n");
    const auto fim = Relogio::now() + std::chrono::seconds(2);
    while (m.lastError_MBR() == 0 && Relogio::now() < fim) {
        short bloco[16];
        m.read_MBR(bloco, 16);
    }
    EXPECT_EQ(m.lastError_MBR(), 254);
    char texto[64];
    EXPECT_GT(m.lastErrorStr_MBR(texto, sizeof texto), 0);
    EXPECT_EQ(m.reset_MBR(), 0);
    EXPECT_EQ(m.lastError_MBR(), 0);
    m.write_MBR("a 10 50 100\r\n");
    m.flush_MBR();
    EXPECT_EQ(leTudo().size(), 160u + 320);
    EXPECT_EQ(processos().size(), 2u);
}

TEST_F(Ponte, AReadAfterAFlushWaitsABoundedTime) {
    teste::Ambiente mudo("TEVILA_MBROLA_FALSO_MUDO", "1");
    ASSERT_TRUE(inicia());
    m.write_MBR("a 100 50 120\r\n");
    m.flush_MBR();
    const auto antes = Relogio::now();
    EXPECT_TRUE(leTudo().empty());
    EXPECT_LT(Relogio::now() - antes, std::chrono::seconds(5));
}

// A program slowed down (a busy machine) after the first samples of a
// sentence: the rest is waited for, not left to arrive in the next one.
TEST_F(Ponte, ASlowProgramLosesNoSound) {
    teste::Ambiente pausa("TEVILA_MBROLA_FALSO_PAUSA", "400");
    ASSERT_TRUE(inicia());
    m.write_MBR("a 100 50 120\r\nb 100\r\n");
    m.flush_MBR();
    EXPECT_EQ(leTudo().size(), 1600u + 1600 + 320);
}

// Far more output than a pipe holds, from one write: the bridge takes it in
// while it writes, so neither side blocks the other.
TEST_F(Ponte, ALongWriteDoesNotDeadlock) {
    ASSERT_TRUE(inicia());
    std::string linhas;
    for (int i = 0; i < 400; ++i) linhas += "a 100 50 120\r\n";
    EXPECT_EQ(m.write_MBR(linhas.c_str()), 0);
    m.flush_MBR();
    EXPECT_EQ(leTudo().size(), 400u * 1600 + 320);
}

TEST_F(Ponte, UnloadingWithoutClosingEndsTheProgram) {
    ASSERT_TRUE(inicia());
    m.write_MBR("a 100\r\n");
    tts::liberaMbrola();
    ASSERT_EQ(processos().size(), 1u);
    EXPECT_NE(::kill(processos()[0], 0), 0);
}

TEST_F(Ponte, StartsThatFail) {
    EXPECT_LT(m.init_MBR((pasta_.str() + "/nao-existe").c_str()), 0);
    EXPECT_EQ(m.lastError_MBR(), 216);
    teste::Ambiente semPrograma("PATH", pasta_.str());
    EXPECT_LT(m.init_MBR((pasta_.str() + "/br4").c_str()), 0);
    EXPECT_TRUE(processos().empty());
}

// The engine over the bridge hears what it hears over the test library,
// with the silence of the flush after it.
TEST_F(Ponte, TheEngineSpeaksThroughIt) {
    static std::size_t bytes;
    bytes = 0;
    tts::defineEntregaImagem([](const uint8_t*, std::size_t n) { bytes += n - 44; });
    auto fala = [&](const std::string& biblioteca) {
        tts::defineBibliotecaMbrola(biblioteca);
        using motor_apoio::dados;
        EXPECT_TRUE(tts::inicializa(pasta_.str() + "/br4", dados("portug.nrl"), dados("portug.exc"),
                                    dados("portug.abr"), dados("portug.pro"), dados("portug.dfn")));
        // The prosody keeps the last phonemes from one text to the next:
        // the text measured follows the same text in both runs.
        EXPECT_TRUE(tts::sintetiza("Uma casa amarela."));
        bytes = 0;
        EXPECT_TRUE(tts::sintetiza("Uma casa amarela."));
        tts::finaliza();
        return bytes;
    };
    const std::size_t pelaPonte = fala(motor_apoio::bibliotecaPonte());
    const std::size_t pelaBiblioteca = fala(motor_apoio::bibliotecaTeste());
    tts::defineEntregaImagem(nullptr);
    EXPECT_GT(pelaBiblioteca, 16000u);
    EXPECT_EQ(pelaPonte, pelaBiblioteca + 640);
}

}  // namespace
