/*
 * Gives analisaLinha single lines of phoneme text and checks how each is classed: a phoneme with
 * its duration and pitch targets, an empty line, a flush or an error.
 */
#include "mbrola/difones/pho.h"

#include <gtest/gtest.h>

namespace {

using difones::analisaLinha;
using Tipo = difones::LinhaPho::Tipo;

TEST(LinhaPho, LinhasValidas) {
    // After the duration come pairs of position and hertz, here (0, 100) and (50.5, 200). The
    // trailing carriage return is ignored.
    auto l = analisaLinha("a 120 0 100 50.5 200\r");
    ASSERT_EQ(l.tipo, Tipo::fonema);
    EXPECT_EQ(l.nome, "a");
    EXPECT_FLOAT_EQ(l.duracaoMs, 120);
    ASSERT_EQ(l.alvos.size(), 2u);
    EXPECT_FLOAT_EQ(l.alvos[1].posicao, 50.5f);
    EXPECT_FLOAT_EQ(l.alvos[1].hertz, 200);

    l = analisaLinha("\t_  35.5 ; a pause");
    ASSERT_EQ(l.tipo, Tipo::fonema);
    EXPECT_EQ(l.nome, "_");
    EXPECT_TRUE(l.alvos.empty());

    // Positions outside the phoneme are brought to its ends; a huge duration is cut.
    l = analisaLinha("i 1e12 -20 100 150 200");
    ASSERT_EQ(l.tipo, Tipo::fonema);
    EXPECT_FLOAT_EQ(l.duracaoMs, difones::kMaxDuracaoMs);
    EXPECT_FLOAT_EQ(l.alvos[0].posicao, 0);
    EXPECT_FLOAT_EQ(l.alvos[1].posicao, 100);
}

TEST(LinhaPho, ComentariosVaziasEDescarga) {
    for (const char* s : {"", "   ", "; comment", ";a 100", "\r"}) EXPECT_EQ(analisaLinha(s).tipo, Tipo::vazia) << s;
    EXPECT_EQ(analisaLinha("#").tipo, Tipo::descarga);
    EXPECT_EQ(analisaLinha(" # ; flush").tipo, Tipo::descarga);
}

TEST(LinhaPho, LinhasMalformadas) {
    // Targets must come in full pairs, so one or three numbers after the duration are refused. nan
    // and inf are listed because C number parsing accepts them.
    for (const char* s : {"a", "a x", "a -5", "a 100 50", "a 100 50 x", "a nan", "a inf", "a 100 50 200 7",
                          "# 100", "a 10ms"})
        EXPECT_EQ(analisaLinha(s).tipo, Tipo::erro) << s;
}

}  // namespace
