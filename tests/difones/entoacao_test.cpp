#include "mbrola/difones/entoacao.h"

#include <gtest/gtest.h>

namespace {

TEST(Entoacao, InterpolaEntreAlvosESeguraNasPontas) {
    difones::Entoacao e;
    EXPECT_FLOAT_EQ(e.em(10, 123), 123);  // no target: the voice's own pitch
    e.adiciona(100, 200);
    e.adiciona(300, 100);
    EXPECT_FLOAT_EQ(e.em(0, 0), 200);
    EXPECT_FLOAT_EQ(e.em(100, 0), 200);
    EXPECT_FLOAT_EQ(e.em(200, 0), 150);
    EXPECT_FLOAT_EQ(e.em(250, 0), 125);
    EXPECT_FLOAT_EQ(e.em(1000, 0), 100);
    // Times asked out of order still get the right answer.
    EXPECT_FLOAT_EQ(e.em(150, 0), 175);
}

TEST(Entoacao, AlvosForaDeOrdemEAbsurdos) {
    difones::Entoacao e;
    e.adiciona(300, 0);      // 0 Hz
    e.adiciona(100, 5000);   // absurd
    e.adiciona(200, 300);
    EXPECT_FLOAT_EQ(e.em(100, 0), difones::kTomMaximo);
    EXPECT_FLOAT_EQ(e.em(300, 0), difones::kTomMinimo);
    EXPECT_FLOAT_EQ(e.em(250, 0), (300 + difones::kTomMinimo) / 2);
    // Two targets at one time: the later one takes over after it.
    difones::Entoacao d;
    d.adiciona(100, 100);
    d.adiciona(100, 200);
    EXPECT_FLOAT_EQ(d.em(150, 0), 200);
}

}  // namespace
