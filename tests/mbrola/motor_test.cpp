// The engine over the test synthesizer, whose output the tests can count:
// how samples are handed to the wave output and to a WAV file, its start
// and its errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "syllable/tvwav.h"
#include "tests/mbrola/apoio.h"
#include "tests/support/temporario.h"
#include "tts/mbrola.h"
#include "tts/uttsZarel.h"

using namespace plat::literais;

namespace {

using motor_apoio::dados;

// Copies of the WAV images handed over, in order of delivery. Being global, they outlive a test,
// so SetUp clears them.
std::vector<std::vector<uint8_t>> imagens;
// Every delivery is anded into this, so one image that arrives with tocaRapido or cortaFala on
// leaves it false for the rest of the test.
bool chaveDesligadaAoEntregar = true;

void captura(const uint8_t* imagem, std::size_t tamanho) {
    imagens.emplace_back(imagem, imagem + tamanho);
    chaveDesligadaAoEntregar = chaveDesligadaAoEntregar && !syllable::tocaRapido && !syllable::cortaFala;
}

// The last byte is widened before its shift, since from 0x80 up it would reach the sign bit of an
// int. Bytes 00 7D 00 00 give 0x7D00, which is 32000.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }

// Runs the engine with the test library as its synthesizer, captura in place of the wave output,
// and a log of the calls the library receives.
class Motor : public ::testing::Test {
protected:
    void SetUp() override {
        imagens.clear();
        chaveDesligadaAoEntregar = true;
        tts::defineEntregaImagem(captura);
        tts::defineBibliotecaMbrola(motor_apoio::bibliotecaTeste());
        tts::defineArquivoSaida("");
        tts::ultimoErro.clear();
    }
    void TearDown() override {
        tts::finaliza();
        tts::defineEntregaImagem(nullptr);
        tts::defineBibliotecaMbrola("");
        tts::defineArquivoSaida("");
    }

    bool inicia(std::string banco = "br4", std::string prosodia = dados("portug.pro"),
                std::string difones = dados("portug.dfn")) {
        return tts::inicializa(banco, dados("portug.nrl"), dados("portug.exc"), dados("portug.abr"),
                               prosodia, difones);
    }
    // The log is read afresh at each call, and a log that does not exist gives an empty list.
    // Tests remove it after the start to see only what follows.
    std::vector<std::string> chamadas() const { return motor_apoio::linhas(registro_); }
    // Sizes are in bytes, from the data length at offset 40 of the 44-byte header: 32000 is one
    // second of 16-bit mono at 16000 Hz.
    std::vector<std::size_t> tamanhos() const {
        std::vector<std::size_t> t;
        for (const auto& i : imagens) t.push_back(le32(i.data() + 40));
        return t;
    }

    // The order of these members matters: windows_ and registro_ are built from pasta_, and
    // registra_ from registro_.
    teste::DiretorioTemporario pasta_;
    teste::Ambiente windows_{"TEVILA_WINDIR", pasta_.str()};
    std::string registro_ = pasta_.str() + "/chamadas";
    teste::Ambiente registra_{"TEVILA_MBROLA_TESTE_REGISTRO", registro_};
};

TEST_F(Motor, ABlankTextMakesNoCall) {
    ASSERT_TRUE(inicia());
    std::filesystem::remove(registro_);
    EXPECT_TRUE(tts::sintetiza(" \t\r\n "));
    EXPECT_TRUE(chamadas().empty());
    EXPECT_TRUE(imagens.empty());
}

TEST_F(Motor, ShortSoundIsOneImageOf256Bytes) {
    // 50 samples are only 100 bytes, so the image is filled with zeros up to 256.
    teste::Ambiente amostras("TEVILA_MBROLA_TESTE_AMOSTRAS", "50");
    ASSERT_TRUE(inicia());
    // Both are switched on beforehand, so that captura can tell whether the engine turns them off
    // for the delivery.
    syllable::tocaRapido = syllable::cortaFala = true;
    EXPECT_TRUE(tts::sintetiza("casa"));
    EXPECT_TRUE(syllable::tocaRapido && syllable::cortaFala) << "restored afterwards";
    syllable::tocaRapido = syllable::cortaFala = false;
    EXPECT_TRUE(chaveDesligadaAoEntregar) << "both off while handing over";
    ASSERT_EQ(imagens.size(), 1u);
    const std::vector<uint8_t>& i = imagens[0];
    ASSERT_EQ(i.size(), 44u + 256);
    EXPECT_EQ(le32(i.data() + 40), 256u);
    EXPECT_EQ(le32(i.data() + 24), 16000u);
    EXPECT_EQ(le32(i.data() + 28), 32000u);
    EXPECT_EQ(i[32] | i[33] << 8, 2);
    EXPECT_EQ(i[34] | i[35] << 8, 16);
    for (std::size_t k = 0; k < 100; k += 2) EXPECT_NE(i[44 + k] | i[45 + k] << 8, 0) << k;
    for (std::size_t k = 100; k < 256; ++k) EXPECT_EQ(i[44 + k], 0) << k;
}

TEST_F(Motor, ReadsOfASecondAreHandedOverOneBehind) {
    teste::Ambiente amostras("TEVILA_MBROLA_TESTE_AMOSTRAS", "32000");
    // The 32000 samples come in two full reads. The first read hands over the empty pending block,
    // the second hands over the first block, and the end hands over the last one: three images.
    teste::Ambiente leitura("TEVILA_MBROLA_TESTE_LEITURA", "16000");
    ASSERT_TRUE(inicia());
    EXPECT_TRUE(tts::sintetiza("casa"));
    // Nothing was pending at the first read: an image without samples.
    EXPECT_EQ(tamanhos(), (std::vector<std::size_t>{0, 32000, 32000}));
    // The samples arrive as the synthesizer made them: 1..1000 over and over.
    ASSERT_EQ(imagens[2].size(), 44u + 32000);
    EXPECT_EQ(imagens[1][44], 1);
    // The second block begins at sample 16000, and 16000 % 1000 is 0, so the count starts at 1
    // again.
    EXPECT_EQ(imagens[2][44] | imagens[2][45] << 8, 1 + 16000 % 1000);
}

TEST_F(Motor, SamplesOfEveryLineAreGatheredToHalfASecond) {
    ASSERT_TRUE(inicia());
    EXPECT_TRUE(tts::sintetiza("Listagem da estrutura do diretório, com muitas palavras faladas."_cp));
    ASSERT_GE(imagens.size(), 2u);
    std::size_t total = 0;
    for (std::size_t t : tamanhos()) total += t;
    // Every image but the last is under a second and was handed on when the
    // next line's samples would have taken it to half a second.
    for (std::size_t k = 0; k + 1 < imagens.size(); ++k) {
        EXPECT_LE(tamanhos()[k], 32000u);
        EXPECT_GT(tamanhos()[k], 0u);
    }
    // The test library gives 16 samples a millisecond of every line.
    std::size_t esperado = 0;
    // A phoneme is logged with its name and its milliseconds; lines starting with ';' are not
    // counted as sound. For "write a 100 50 120" the space found is at 7, strtod reads 100, and
    // 1600 samples make 3200 bytes.
    for (const std::string& c : chamadas())
        if (c.starts_with("write ") && c.size() > 6 && c[6] != ';') {
            const std::size_t espaco = c.find(' ', 6);
            if (espaco != std::string::npos)
                esperado += 2 * static_cast<std::size_t>(std::strtod(c.c_str() + espaco, nullptr) * 16);
        }
    EXPECT_EQ(total, std::max<std::size_t>(esperado, 256));
}

TEST_F(Motor, ThreeSecondsToAFile) {
    teste::Ambiente amostras("TEVILA_MBROLA_TESTE_AMOSTRAS", "48000");
    const std::string arquivo = pasta_.str() + "/saida.wav";
    tts::defineArquivoSaida(plat::utf8ParaCp1252(arquivo));
    ASSERT_TRUE(inicia());
    EXPECT_FALSE(tts::ocupado());
    EXPECT_TRUE(tts::sintetiza("casa"));
    EXPECT_TRUE(imagens.empty());
    // The file is read back only after the engine has ended, when its header must hold the final
    // lengths.
    tts::finaliza();
    std::ifstream f(arquivo, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_EQ(b.size(), 44u + 96000);
    EXPECT_EQ(le32(b.data() + 40), 96000u);
    // The RIFF length leaves out the first 8 bytes of the file: 44 + 96000 - 8 = 96036.
    EXPECT_EQ(le32(b.data() + 4), 96036u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    EXPECT_EQ(le32(b.data() + 24), 16000u);
}

TEST_F(Motor, AnOutputFileThatCannotBeCreatedFailsTheStart) {
    tts::defineArquivoSaida(plat::utf8ParaCp1252(pasta_.str() + "/nao/existe/saida.wav"));
    EXPECT_FALSE(inicia());
    EXPECT_EQ(tts::ultimoErro, "");
}

TEST_F(Motor, DataFilesThatCannotBeLoaded) {
    struct Caso {
        std::string regras, abreviaturas, prosodia, difones, mensagem;
    } casos[] = {
        {"falta.nrl", dados("portug.abr"), dados("portug.pro"), dados("portug.dfn"),
         std::string("Erro na base de dados de português"_cp)},
        {dados("portug.nrl"), "falta.abr", dados("portug.pro"), dados("portug.dfn"),
         "Erro no arquivo de abreviaturas"},
        {dados("portug.nrl"), dados("portug.abr"), "falta.pro", dados("portug.dfn"),
         std::string("Erro no arquivo de prosódia"_cp)},
        {dados("portug.nrl"), dados("portug.abr"), dados("portug.pro"), "falta.dfn",
         std::string("Erro no arquivo de prosódia"_cp)},
    };
    // Each row spoils one file. A missing diphone file gives the same message as a missing prosody
    // file, so the message is cleared before every start.
    for (const Caso& c : casos) {
        tts::ultimoErro.clear();
        EXPECT_FALSE(tts::inicializa("br4", c.regras, dados("portug.exc"), c.abreviaturas, c.prosodia,
                                     c.difones));
        EXPECT_EQ(tts::ultimoErro, c.mensagem);
        // The synthesizer stays loaded until the end.
        EXPECT_TRUE(tts::mbrolaCarregada());
        tts::finaliza();
        EXPECT_FALSE(tts::mbrolaCarregada());
    }
    // Started again without an end in between: the synthesizer is closed first.
    EXPECT_FALSE(inicia("br4", "falta.pro"));
    // The failed start left the library loaded. With the log removed, its first line shows what
    // the second start did first.
    std::filesystem::remove(registro_);
    EXPECT_TRUE(inicia());
    EXPECT_EQ(chamadas().front(), "close");
}

TEST_F(Motor, StartsThatFailWithoutAMessage) {
    // A mark that both failing starts below must leave as it is.
    tts::ultimoErro = "anterior";
    EXPECT_FALSE(inicia("recusa"));
    EXPECT_FALSE(tts::mbrolaCarregada()) << "a refused database unloads the library";
    tts::defineBibliotecaMbrola(pasta_.str() + "/nao-existe.so");
    EXPECT_FALSE(inicia());
    EXPECT_EQ(tts::ultimoErro, "anterior");
    // Nothing started: speaking and ending are harmless.
    EXPECT_FALSE(tts::sintetiza("casa"));
    tts::finaliza();
}

TEST_F(Motor, TheDatabaseFromTheRegistryOrAsGiven) {
    ASSERT_TRUE(tts::inicializa("", dados("portug.nrl"), dados("portug.exc"), dados("portug.abr"),
                                dados("portug.pro"), dados("portug.dfn")));
    tts::finaliza();
    // A voice installed on the machine may change what is passed to the library, so the bare name
    // is checked only where there is none.
    const bool instalado = std::filesystem::exists("/usr/share/mbrola/br4");
    if (!instalado) {
        EXPECT_EQ(chamadas().front(), "init br4");
    }

    pasta_.escreve("registro.reg",
                   "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\TCTS\\Mbrola\\databases\\br4]\r\n"
                   "@=\"c:\\\\mbrola\\\\br4\"\r\n");
    std::filesystem::remove(registro_);
    ASSERT_TRUE(inicia());
    // The drive letter gives way to the data root and the backslashes become slashes.
    EXPECT_EQ(chamadas().front(), "init " + std::string(TEVILA_DATA_ROOT) + "/mbrola/br4");
    EXPECT_EQ(chamadas()[1], "noerror 1");
}

TEST_F(Motor, ASynthesizerErrorResetsItAndTheRestIsStillSent) {
    teste::Ambiente erro("TEVILA_MBROLA_TESTE_ERRO", "2");
    ASSERT_TRUE(inicia());
    std::filesystem::remove(registro_);
    // The log shows a reset after the second write; the remaining lines are still written and
    // flushed, yet the result is false.
    EXPECT_FALSE(tts::sintetiza("uma casa amarela"));
    const std::vector<std::string> c = chamadas();
    ASSERT_GE(c.size(), 5u);
    EXPECT_EQ(c[0], "reset");
    EXPECT_TRUE(c[1].starts_with("write ") && c[2].starts_with("write ")) << c[1] << c[2];
    EXPECT_EQ(c[3], "reset");
    EXPECT_TRUE(c[4].starts_with("write "));
    EXPECT_EQ(c.back(), "flush");
    EXPECT_FALSE(imagens.empty());
    EXPECT_TRUE(tts::sintetiza("casa")) << "the next text is spoken again";
}

}  // namespace
