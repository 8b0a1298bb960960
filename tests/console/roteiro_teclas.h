// Scripted keys for the line editor and screen review tests: a headless
// window whose key messages come from a script, one key press each time the
// program waits for a key, as a user types. What the user heard is read
// back from the transcript.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "console/TvCrt.h"
#include "console/tvwin.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "tests/support/temporario.h"

namespace teste {

// One key press: the messages the window would get for it.
using Tecla = std::vector<plat::Msg>;

inline plat::Msg mensagem(uint32_t id, int tecla, uint32_t mods) {
    plat::Msg m;
    m.id = id;
    m.tecla = tecla;
    m.mods = mods;
    m.sistema = (mods & plat::MOD_ALT) && !(mods & plat::MOD_CTRL);
    return m;
}
// A key with a virtual key code (function, cursor keys), with modifiers.
inline Tecla vk(int tecla, uint32_t mods = 0) {
    return {mensagem(plat::MSG_TECLA_DESCE, tecla, mods), mensagem(plat::MSG_TECLA_SOBE, tecla, mods)};
}
// Characters as typed (control characters as their codes).
inline std::vector<Tecla> texto(std::string_view s, uint32_t mods = 0) {
    std::vector<Tecla> v;
    for (char c : s) v.push_back({mensagem(plat::MSG_CARACTERE, static_cast<unsigned char>(c), mods)});
    return v;
}

// Keys in order: texts and single key presses.
inline std::vector<Tecla> teclas(std::initializer_list<std::vector<Tecla>> partes) {
    std::vector<Tecla> v;
    for (const auto& p : partes) v.insert(v.end(), p.begin(), p.end());
    return v;
}
inline std::vector<Tecla> k(int tecla, uint32_t mods = 0) { return {vk(tecla, mods)}; }

class Roteiro final : public plat::FonteDeEventos {
public:
    void poe(const std::vector<Tecla>& teclas) {
        std::lock_guard<std::mutex> g(trava_);
        for (const Tecla& t : teclas) teclas_.push_back(t);
    }
    void poe(const Tecla& t) { poe(std::vector<Tecla>{t}); }
    // Esc presses the script had to add because the program wanted more keys.
    int escExtras() const { return extras_; }
    bool vazio() const { return teclas_.empty(); }
    // Called each time the program waits for a key, before the key comes:
    // the moment to look at the screen as the user would.
    std::function<void()> aoLer;

    void recolhe() override {}
    void aguarda(int timeoutMs) override {
        if (timeoutMs >= 0) {  // a sound or a pause, not a key read
            std::unique_lock<std::mutex> g(trava_);
            sinal_.wait_for(g, std::chrono::milliseconds(std::min(timeoutMs, 5)), [&] { return acordado_; });
            acordado_ = false;
            return;
        }
        if (aoLer) aoLer();
        Tecla t;
        {
            std::lock_guard<std::mutex> g(trava_);
            if (teclas_.empty()) {
                // Out of script: Esc ends editing and review, so nothing hangs.
                ++extras_;
                t = texto("\x1b")[0];
            } else {
                t = teclas_.front();
                teclas_.pop_front();
            }
        }
        for (const plat::Msg& m : t) plat::postaMensagem(m);
    }
    void acorda() override {
        std::lock_guard<std::mutex> g(trava_);
        acordado_ = true;
        sinal_.notify_all();
    }

private:
    std::mutex trava_;
    std::condition_variable sinal_;
    std::deque<Tecla> teclas_;
    bool acordado_ = false;
    int extras_ = 0;
};

// A headless window with scripted keys and a transcript in a temporary folder.
class ComRoteiro : public ::testing::Test {
protected:
    ComRoteiro()
        : windir_("TEVILA_WINDIR", dir_.str()),
          transcricao_("TEVILA_TRANSCRIPT", (dir_.caminho() / "transcricao.txt").string()) {}

    void SetUp() override {
        plat::usaEntradaPadraoHeadless(false);
        console::reiniciaJanela();
        console::abreJanela();
        plat::defineFonteDeEventos(&roteiro_);
        console::eco = true;
        console::limpaNaPrimeiraTecla = true;
        console::acumulado.clear();
    }
    void TearDown() override {
        EXPECT_TRUE(roteiro_.vazio()) << "keys left unread";
        plat::defineFonteDeEventos(nullptr);
        console::reiniciaJanela();
    }

    // What the user heard so far, one entry per text or sound: "fala: ...",
    // a sound file's name, "clique" or "bipe". Then forgotten.
    std::vector<std::string> ouvido() {
        std::vector<std::string> v;
        const auto arquivo = dir_.caminho() / "transcricao.txt";
        std::ifstream f(arquivo);
        std::string l;
        while (std::getline(f, l)) {
            if (l.starts_with("wav: ")) {
                l = l.substr(l.find_last_of("\\/") == std::string::npos ? 5 : l.find_last_of("\\/") + 1);
                if (l.ends_with(".wav")) l.resize(l.size() - 4);
            } else if (l == "img: 300") {
                l = "clique";
            } else if (l == "img: 556") {
                l = "bipe";
            } else if (l.starts_with("img: ")) {
                continue;  // the sound of a text already written as "fala: "
            }
            v.push_back(l);
        }
        f.close();
        std::filesystem::remove(arquivo);
        return v;
    }

    // A screen line, trailing blanks removed.
    static std::string linhaDaTela(int l) {
        std::string s;
        for (int c = 1; c <= console::kColunas; ++c) s += console::caractereEm(c, l);
        return s.erase(s.find_last_not_of(' ') + 1);
    }

    DiretorioTemporario dir_;
    Ambiente windir_;
    Ambiente transcricao_;
    Roteiro roteiro_;
};

}  // namespace teste
