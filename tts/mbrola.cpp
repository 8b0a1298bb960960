/*
 * Picks a shared library, opens it and fills the mbrola table with the functions found in it.
 * carregaMbrola() takes the path from bibliotecaMbrola() and resolves the names through busca();
 * liberaMbrola() undoes this and also cleans up after a partial load. Calls go through the table
 * only after carregaMbrola() has returned true, and a path given to defineBibliotecaMbrola()
 * matters only to a later load.
 */
#include "tts/mbrola.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/cp1252.h"
#include "platform/paths.h"

namespace tts {

EntradasMbrola mbrola{};

namespace {

void* biblioteca = nullptr;
std::string arquivoEscolhido;

template <typename F>
bool busca(F& destino, const char* nome) {
    destino = reinterpret_cast<F>(::dlsym(biblioteca, nome));
    return destino != nullptr;
}

}  // namespace

void defineBibliotecaMbrola(std::string arquivo) { arquivoEscolhido = std::move(arquivo); }

std::string bibliotecaMbrola() {
    const char* ambiente = std::getenv("TEVILA_MBROLA_LIB");
    std::string escolhido = ambiente && *ambiente ? std::string(ambiente)
                                                  : plat::caminhoNativo(arquivoEscolhido);
    std::string programa = plat::cp1252ParaUtf8(plat::caminhoPrograma());
    // /opt/x/bin/app gives /opt/x/bin/../lib/. Without a slash, npos + 1 wraps to 0 and the folder
    // is the relative ../lib/.
    std::string pasta = programa.substr(0, programa.rfind('/') + 1) + "../lib/";
    if (escolhido.empty()) return pasta + "libtevila_difones.so";
    if (escolhido.find('/') != std::string::npos) return escolhido;
    // A bare name: one of ours beside the default, else the system's search.
    std::error_code erro;
    // The error_code overload does not throw: a failed check counts as not found.
    if (std::filesystem::exists(pasta + escolhido, erro)) return pasta + escolhido;
    return escolhido;
}

bool carregaMbrola() {
    liberaMbrola();
    // RTLD_NOW makes unresolved symbols fail here, not at a later call; RTLD_LOCAL keeps the
    // library's names from satisfying those of others.
    biblioteca = ::dlopen(bibliotecaMbrola().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!biblioteca) return false;
    auto& m = mbrola;
    bool todas = busca(m.init_MBR, "init_MBR") && busca(m.init_rename_MBR, "init_rename_MBR") &&
                 busca(m.write_MBR, "write_MBR") && busca(m.flush_MBR, "flush_MBR") &&
                 busca(m.read_MBR, "read_MBR") && busca(m.readtype_MBR, "readtype_MBR") &&
                 busca(m.close_MBR, "close_MBR") && busca(m.reset_MBR, "reset_MBR") &&
                 busca(m.lastError_MBR, "lastError_MBR") &&
                 busca(m.lastErrorStr_MBR, "lastErrorStr_MBR") &&
                 busca(m.setNoError_MBR, "setNoError_MBR") &&
                 busca(m.getNoError_MBR, "getNoError_MBR") && busca(m.setFreq_MBR, "setFreq_MBR") &&
                 busca(m.getFreq_MBR, "getFreq_MBR") &&
                 busca(m.setVolumeRatio_MBR, "setVolumeRatio_MBR") &&
                 busca(m.getVolumeRatio_MBR, "getVolumeRatio_MBR") &&
                 busca(m.getVersion_MBR, "getVersion_MBR") &&
                 busca(m.getDatabaseInfo_MBR, "getDatabaseInfo_MBR") &&
                 busca(m.setParser_MBR, "setParser_MBR") && busca(m.init_Phone, "init_Phone") &&
                 busca(m.reset_Phone, "reset_Phone") && busca(m.close_Phone, "close_Phone") &&
                 busca(m.appendf0_Phone, "appendf0_Phone");
    // The && chain stops at the first missing name, leaving the table half filled; this empties
    // it.
    if (!todas) liberaMbrola();
    return todas;
}

void liberaMbrola() {
    if (biblioteca) ::dlclose(biblioteca);
    biblioteca = nullptr;
    // The pointers lead into unmapped code once the library is gone, so they return to null with
    // the handle.
    mbrola = {};
}

bool mbrolaCarregada() { return biblioteca != nullptr; }

}  // namespace tts
