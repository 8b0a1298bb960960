// The fixture of the text window tests: a headless window whose settings come
// from a TEVILA.INI in a temporary Windows directory, keys posted as messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/TvCrt.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "tests/support/temporario.h"

namespace teste {

class TvCrtTeste : public ::testing::Test {
protected:
    TvCrtTeste() : windir_("TEVILA_WINDIR", dir_.str()) {}
    void SetUp() override {
        plat::usaEntradaPadraoHeadless(false);
        console::reiniciaJanela();
    }
    void TearDown() override { console::reiniciaJanela(); }

    // Settings for the next window; then opens it.
    void abreCom(const std::string& ini) {
        dir_.escreve("TEVILA.INI", ini);
        console::abreJanela();
    }

    // Text of a line, trailing blanks removed.
    static std::string linha(int l) {
        std::string s;
        for (int c = 1; c <= console::kColunas; ++c) s += console::caractereEm(c, l);
        return s.erase(s.find_last_not_of(' ') + 1);
    }

    static void posta(uint32_t id, int tecla, uint32_t mods = 0, bool sistema = false) {
        plat::Msg m;
        m.id = id;
        m.tecla = tecla;
        m.mods = mods;
        m.sistema = sistema;
        plat::postaMensagem(m);
    }
    // A key press as the SDL backend delivers it: down, its character if
    // any, up.
    static void pressiona(int tecla, uint32_t mods = 0, int caractere = -1) {
        posta(plat::MSG_TECLA_DESCE, tecla, mods, (mods & plat::MOD_ALT) && !(mods & plat::MOD_CTRL));
        if (caractere >= 0) posta(plat::MSG_CARACTERE, caractere, mods);
        posta(plat::MSG_TECLA_SOBE, tecla, mods);
    }
    // Every byte waiting in the key buffer.
    static std::vector<int> bytes() {
        std::vector<int> v;
        while (console::teclaPressionada()) v.push_back(console::leTecla());
        return v;
    }

    DiretorioTemporario dir_;
    Ambiente windir_;
};

}  // namespace teste
