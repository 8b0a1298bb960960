// Loads an MBROLA-compatible synthesizer library at run time and keeps its
// entry points, so the programs run without it and only the engine's start
// fails when it is missing.
#pragma once

#include <string>

#include "mbrola/abi.h"

namespace tts {

// The 23 entry points, valid only while carregaMbrola() holds the library.
struct EntradasMbrola {
    decltype(&::init_MBR) init_MBR;
    decltype(&::init_rename_MBR) init_rename_MBR;
    decltype(&::write_MBR) write_MBR;
    decltype(&::flush_MBR) flush_MBR;
    decltype(&::read_MBR) read_MBR;
    decltype(&::readtype_MBR) readtype_MBR;
    decltype(&::close_MBR) close_MBR;
    decltype(&::reset_MBR) reset_MBR;
    decltype(&::lastError_MBR) lastError_MBR;
    decltype(&::lastErrorStr_MBR) lastErrorStr_MBR;
    decltype(&::setNoError_MBR) setNoError_MBR;
    decltype(&::getNoError_MBR) getNoError_MBR;
    decltype(&::setFreq_MBR) setFreq_MBR;
    decltype(&::getFreq_MBR) getFreq_MBR;
    decltype(&::setVolumeRatio_MBR) setVolumeRatio_MBR;
    decltype(&::getVolumeRatio_MBR) getVolumeRatio_MBR;
    decltype(&::getVersion_MBR) getVersion_MBR;
    decltype(&::getDatabaseInfo_MBR) getDatabaseInfo_MBR;
    decltype(&::setParser_MBR) setParser_MBR;
    decltype(&::init_Phone) init_Phone;
    decltype(&::reset_Phone) reset_Phone;
    decltype(&::close_Phone) close_Phone;
    decltype(&::appendf0_Phone) appendf0_Phone;
};

extern EntradasMbrola mbrola;

// The library file carregaMbrola loads: the environment's TEVILA_MBROLA_LIB
// (native), else the one set here (CP1252, Windows style or native), else
// the project's own synthesizer, in the lib folder beside the program's bin
// folder. A bare file name is first looked for in that folder, then left to
// the system's library search.
void defineBibliotecaMbrola(std::string arquivo);
std::string bibliotecaMbrola();

// Loads the library and fetches all 23 names; true only when every one was
// found. On failure nothing stays loaded.
bool carregaMbrola();
void liberaMbrola();
bool mbrolaCarregada();

}  // namespace tts
