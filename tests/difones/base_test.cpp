/*
 * Checks that a diphone voice is read correctly, that its phonemes and diphones can be looked up,
 * and that damaged input is refused with a message. Most tests start from the valid bytes of
 * teste::VozMinima and read them whole, cut short or with one field changed, so that a refusal has
 * a known cause. The same bytes go through le() from memory and through carrega() from a file.
 */
#include "mbrola/difones/base.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "mbrola/difones/formato.h"
#include "tests/difones/voz_minima.h"
#include "tests/support/temporario.h"

namespace {

TEST(BaseDifones, LeUmaVozValida) {
    teste::VozMinima v;
    difones::Base b;
    std::string erro;
    ASSERT_TRUE(b.le(v.b.data(), v.b.size(), erro)) << erro;
    EXPECT_EQ(b.taxa, 16000u);
    EXPECT_FLOAT_EQ(b.tom, teste::kTomMinima);
    EXPECT_EQ(b.info, "mini");
    ASSERT_EQ(b.fonemas.size(), 3u);
    EXPECT_EQ(b.fonema("i"), 2);
    EXPECT_EQ(b.fonema("x"), -1);
    // A found diphone is given by its index, which may be 0, so the test is for not negative. A
    // missing pair or a negative phoneme index gives -1.
    EXPECT_GE(b.difone(1, 2), 0);
    EXPECT_EQ(b.difone(2, 2), -1);
    EXPECT_EQ(b.difone(-1, 2), -1);
    EXPECT_GT(b.difones[std::size_t(b.difone(1, 2))].nivelInicio, 1000);
    EXPECT_EQ(b.difones[0].nivelInicio, 0);  // "_" is silent
}

TEST(BaseDifones, RecusaCadaTruncamento) {
    teste::VozMinima v;
    difones::Base b;
    std::string erro;
    // Cutting at each length places the end inside every field in turn. A refused read must also
    // leave the base empty, not half filled.
    for (std::size_t n = 0; n < v.b.size(); ++n) {
        ASSERT_FALSE(b.le(v.b.data(), n, erro)) << n;
        EXPECT_TRUE(b.fonemas.empty() && b.amostras.empty());
    }
    auto longo = v.b;
    // One byte too many is refused as well: the size must match the contents exactly.
    longo.push_back(0);
    EXPECT_FALSE(b.le(longo.data(), longo.size(), erro));
}

// Offsets into the minimal voice: header 8+4+4+4, info 4+4, names 4+(2+2+2), diphones.
constexpr std::size_t kDifones = 20 + 8 + 10;
// The records follow the 4-byte count at 38, so the first is at 42. Each takes 32 bytes, which is
// why the second is reached with + 32 below.
constexpr std::size_t kRegistro0 = kDifones + 4;

// Overwrites four bytes in place, lowest first: the value 2 becomes 02 00 00 00. The caller must
// keep pos + 4 within the vector.
void poe32(std::vector<uint8_t>& b, std::size_t pos, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[pos + std::size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(BaseDifones, RecusaCamposInvalidos) {
    const teste::VozMinima v;
    struct Caso {
        const char* nome;
        std::function<void(std::vector<uint8_t>&)> estraga;
    };
    // Phoneme index 3 is the first invalid one, as the voice has three. The offsets near the top
    // of 32 bits would wrap to small numbers if a length were added in 32-bit arithmetic.
    const Caso casos[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }},
        {"version", [](auto& b) { poe32(b, 8, 2); }},
        {"rate", [](auto& b) { poe32(b, 12, 0); }},
        {"pitch", [](auto& b) { poe32(b, 16, 0); }},
        {"info length", [](auto& b) { poe32(b, 20, 0xFFFFFFFF); }},
        {"no phonemes", [](auto& b) { poe32(b, 28, 0); }},
        {"repeated name", [](auto& b) { b[37] = 'a'; }},
        {"diphone count", [](auto& b) { poe32(b, kDifones, 0x7FFFFFFF); }},
        {"phoneme index", [](auto& b) { b[kRegistro0] = 3; }},
        {"repeated pair", [](auto& b) { b[kRegistro0 + 32 + 2] = 0; }},
        {"cut after end", [](auto& b) { poe32(b, kRegistro0 + 16, 2900); }},
        {"end after samples", [](auto& b) { poe32(b, kRegistro0 + 20, 4000); }},
        {"samples outside", [](auto& b) { poe32(b, kRegistro0 + 4, 0xFFFFFF00); }},
        {"marks outside", [](auto& b) { poe32(b, kRegistro0 + 28, 0xFFFFFFF0); }},
        {"mark out of order", [&](auto& b) { poe32(b, b.size() - 4, 0); }},
    };
    difones::Base b;
    std::string erro;
    ASSERT_TRUE(b.le(v.b.data(), v.b.size(), erro));
    for (const Caso& c : casos) {
        // A fresh copy for each case keeps the damages from adding up.
        auto dados = v.b;
        c.estraga(dados);
        EXPECT_FALSE(b.le(dados.data(), dados.size(), erro)) << c.nome;
        EXPECT_FALSE(erro.empty()) << c.nome;
    }
}

TEST(BaseDifones, ArquivoAusente) {
    difones::Base b;
    std::string erro;
    EXPECT_FALSE(b.carrega("/nonexistent/br4.voz", erro));
    // The message tells a missing file, "ausente", from one that was found but refused,
    // "malformada".
    EXPECT_NE(erro.find("ausente"), std::string::npos);
}

// Whatever file is named as the voice is refused from its first bytes or its
// size, without reading it whole.
TEST(BaseDifones, ArquivoQueNaoEVoz) {
    teste::DiretorioTemporario pasta;
    teste::VozMinima v;
    const std::string valida(v.b.begin(), v.b.end());
    pasta.escreve("boa.voz", valida);
    pasta.escreve("texto.voz", "[TRADUTOR]\r\nSAPI=S\r\n");
    pasta.escreve("enorme.voz", valida);
    // The file still begins with the bytes of a valid voice, so its start cannot be the reason for
    // the refusal; it is one byte over the limit.
    std::filesystem::resize_file(pasta.caminho() / "enorme.voz", difones::kMaxArquivo + 1);
    difones::Base b;
    std::string erro;
    EXPECT_TRUE(b.carrega(pasta.str() + "/boa.voz", erro)) << erro;
    for (const char* nome : {"texto.voz", "enorme.voz"}) {
        EXPECT_FALSE(b.carrega(pasta.str() + "/" + nome, erro)) << nome;
        EXPECT_NE(erro.find("malformada"), std::string::npos) << nome;
        // The base was filled by boa.voz just before, so this also shows that a refusal discards
        // the voice loaded earlier.
        EXPECT_TRUE(b.fonemas.empty()) << nome;
    }
}

TEST(BaseDifones, RenomeiaEClona) {
    teste::VozMinima v;
    difones::Base b;
    std::string erro;
    ASSERT_TRUE(b.le(v.b.data(), v.b.size(), erro));
    // The text holds the old name and the new one. With false the old name disappears; with true
    // both names lead to the same index.
    EXPECT_TRUE(b.renomeia("a A", false));
    EXPECT_EQ(b.fonema("a"), -1);
    EXPECT_EQ(b.fonema("A"), 1);
    EXPECT_TRUE(b.renomeia("i I2", true));
    EXPECT_EQ(b.fonema("I2"), 2);
    EXPECT_EQ(b.fonema("i"), 2);
    // Fails without a new name, and below for an old name the voice does not have.
    EXPECT_FALSE(b.renomeia("i", false));
    EXPECT_FALSE(b.renomeia("zz y", false));
}

}  // namespace
