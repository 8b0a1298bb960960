// The message queue: order, posts from other threads, waits that a post
// ends, with and without a window as the event source; and the headless
// window's input decoding.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window/entrada_utf8.h"

namespace {

void esvazia() {
    plat::Msg m;
    while (plat::pegaMensagem(m)) {
    }
}

plat::Msg mensagem(uint32_t id, int tecla = 0) {
    plat::Msg m;
    m.id = id;
    m.tecla = tecla;
    return m;
}

class Fila : public ::testing::TestWithParam<bool> {
protected:
    // With the parameter set, a headless window is the event source, so
    // waits go through its poll instead of the queue's condition.
    void SetUp() override {
        esvazia();
        if (GetParam()) {
            plat::usaEntradaPadraoHeadless(false);
            janela_ = plat::criaJanela([](plat::Tamanho) { return plat::ConfiguracaoJanela{}; });
            ASSERT_STREQ(janela_->nome(), "headless");
        }
        esvazia();
    }
    void TearDown() override {
        janela_.reset();
        esvazia();
    }
    std::unique_ptr<plat::Janela> janela_;
};

TEST_P(Fila, PostsFromManyThreadsArriveInOrderPerThread) {
    constexpr int kThreads = 4, kCada = 500;
    std::vector<std::thread> ts;
    for (int t = 0; t < kThreads; ++t)
        ts.emplace_back([t] {
            for (int i = 0; i < kCada; ++i) plat::postaMensagem(mensagem(2000 + t, i));
        });
    std::vector<int> proximo(kThreads, 0);
    int recebidas = 0;
    while (recebidas < kThreads * kCada) {
        plat::Msg m;
        if (!plat::pegaMensagem(m)) {
            plat::esperaMensagem(1000);
            continue;
        }
        ASSERT_GE(m.id, 2000u);
        ASSERT_LT(m.id, 2000u + kThreads);
        EXPECT_EQ(m.tecla, proximo[m.id - 2000]++);
        ++recebidas;
    }
    for (auto& t : ts) t.join();
    plat::Msg m;
    EXPECT_FALSE(plat::pegaMensagem(m));
}

TEST_P(Fila, WaitEndsOnAPostFromAnotherThread) {
    std::thread t([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        plat::postaMensagem(mensagem(2980));
    });
    plat::Msg m;
    // A wait for ever: only the post can end it.
    while (!plat::pegaMensagem(m)) plat::esperaMensagem(-1);
    EXPECT_EQ(m.id, 2980u);
    t.join();
}

TEST_P(Fila, PostBeforeTheWaitIsNotLost) {
    plat::postaMensagem(mensagem(1123));
    plat::esperaMensagem(-1);  // returns at once
    plat::Msg m;
    ASSERT_TRUE(plat::pegaMensagem(m));
    EXPECT_EQ(m.id, 1123u);
    plat::esperaMensagem(5);   // nothing pending: the timeout ends it
    EXPECT_FALSE(plat::pegaMensagem(m));
}

INSTANTIATE_TEST_SUITE_P(SemEComJanela, Fila, ::testing::Bool());

TEST(EntradaUtf8, Characters) {
    struct Caso {
        std::string bytes;
        bool fim;
        std::size_t usados;
        int caractere;
    };
    const Caso casos[] = {
        {"a", false, 1, 'a'},
        {"\xc3\xa7x", false, 2, 0xE7},
        {"\xe2\x82\xac", false, 3, 0x80},     // the euro sign has a CP1252 byte
        {"\xe2\x86\x92", false, 3, '?'},      // an arrow has none
        {"\xf0\x9f\x98\x80", false, 4, '?'},
        {"\xc3", false, 0, -1},               // more may come
        {"\xc3", true, 1, 0xC3},
        {"\xe9t", false, 1, 0xE9},            // CP1252 bytes as they are
        {"\xc3\x28", false, 1, 0xC3},
        {"\xc0\x80", false, 1, 0xC0},         // overlong
        {"\xed\xa0\x80", false, 1, 0xED},     // surrogate
        {"\x80", false, 1, 0x80},
        {"", true, 0, -1},
    };
    for (const Caso& c : casos) {
        unsigned char ch = 0;
        std::size_t n = plat::proximoCaractere(c.bytes, c.fim, ch);
        EXPECT_EQ(n, c.usados) << testing::PrintToString(c.bytes);
        if (c.caractere >= 0) {
            EXPECT_EQ(ch, c.caractere) << testing::PrintToString(c.bytes);
        }
    }
}

}  // namespace
