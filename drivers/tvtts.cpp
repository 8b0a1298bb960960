/*
 * Bridges the console to the in-process engine in the tts namespace. Settings are read into
 * ajustes on first use and passed to the engine by TtsStart; speaking, polling and stopping then
 * go straight to it. TtsSpeak, TtsBusy and TtsStop each post a wake message so that a pending
 * message wait returns.
 */
#include "drivers/tvtts.h"

#include "console/TvCrt.h"
#include "console/tvwin.h"
#include "platform/messages.h"
#include "tts/mbrola.h"
#include "tts/minireg.h"
#include "tts/uttsZarel.h"

namespace drivers {

namespace {

AjustesTts ajustes;
bool lidos = false;

void acorda() {
    plat::Msg m;
    m.id = wakeMessage;
    plat::postaMensagem(m);
}

}  // namespace

void leAjustesTts() {
    AjustesTts a;
    a.banco = console::leConfiguracao("ZARELTTS", "MBROLA_DB");
    a.diretorio = console::leConfiguracao("ZARELTTS", "DIR");
    a.base = console::leConfiguracao("ZARELTTS", "BASE");
    a.biblioteca = console::leConfiguracao("ZARELTTS", "BIBLIOTECA");
    if (a.banco.empty()) a.banco = "br4";
    if (a.diretorio.empty()) {
        // The voice's own entry, whatever the database: the directory of
        // the installed database file "...\br4".
        std::string instalado;
        // An entry "C:\voz\br4" loses its last three characters and gives "C:\voz\"; the min keeps
        // a shorter value from wrapping the subtraction.
        if (tts::leTextoRegistro(tts::HKEY_LOCAL_MACHINE, "SOFTWARE\\TCTS\\Mbrola\\databases\\BR4\\",
                                 instalado))
            a.diretorio = instalado.substr(0, instalado.size() - std::min<std::size_t>(3, instalado.size()));
        else
            a.diretorio = "\\kelmor\\zareltts\\";
    }
    if (a.base.empty()) a.base = "portug";
    if (a.diretorio.empty() || a.diretorio.back() != '\\') a.diretorio += '\\';
    const std::string raiz = a.diretorio + a.base;
    a.regras = raiz + ".nrl";
    a.excessoes = raiz + ".exc";
    a.abreviaturas = raiz + ".abr";
    a.prosodia = raiz + ".pro";
    a.difones = raiz + ".dfn";
    ajustes = std::move(a);
    lidos = true;
}

const AjustesTts& ajustesTts() {
    if (!lidos) leAjustesTts();
    return ajustes;
}

bool TtsStart(int32_t, int32_t velocidade, int32_t tom, std::string_view arquivoSaida) {
    const AjustesTts& a = ajustesTts();
    tts::defineBibliotecaMbrola(a.biblioteca);
    tts::defineArquivoSaida(arquivoSaida);
    const bool ok = tts::inicializa(a.banco, a.regras, a.excessoes, a.abreviaturas, a.prosodia, a.difones);
    // With tom 0 and velocidade 0 the two values are 1.0 and 0.8; tom 11 gives 2.0 and velocidade
    // 3 gives 0.6.
    tts::defineTomVelocidade((tom + 11.0) / 11.0, 0.8 - velocidade / 15.0);
    return ok;
}

void TtsSpeak(std::string_view texto) {
    tts::sintetiza(texto);
    acorda();
}

bool TtsBusy() {
    bool ocupado = tts::ocupado();
    // A key cuts speech short only when this is polled. The loop in TtsEnd polls too, so a key
    // there ends the wait.
    if (console::teclaPressionada()) {
        TtsStop();
        ocupado = false;
    }
    acorda();
    return ocupado;
}

void TtsStop() {
    tts::interrompe();
    acorda();
}

void TtsEnd() {
    while (TtsBusy()) console::espera(500);
    TtsStop();
    tts::finaliza();
}

}  // namespace drivers
