// What the SAPI 5 drivers need of a voice, in that API's terms (SpVoice and
// SpFileStream). Implemented over speech-dispatcher (type 5,
// speechd_sapi5.cpp), over libespeak-ng (type 54, espeak_sapi5.cpp) and, in
// tests, by scripted fakes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace drivers {

// One voice object. Releasing it closes an output file.
class VozSapi5 {
public:
    virtual ~VozSapi5() = default;
    // GetVoices' Count. Listing may be slow: an implementation may stop once
    // it knows there are at least `bastam` voices and answer that.
    virtual int32_t contaVozes(int32_t bastam) = 0;
    // Voice (set) to the token of that 0-based index.
    virtual bool escolheVoz(int32_t indice) = 0;
    // Rate (set), −10..10; false when refused (the rate stays).
    virtual bool velocidade(int32_t rate) = 0;
    // AudioOutputStream (set) to a file opened for writing; false when the
    // voice cannot write files.
    virtual bool abreArquivo(std::string_view nome) = 0;
    // Speak with SVSFlagsAsync + SVSFIsNotXML: queued, returns at once.
    virtual bool fala(std::string_view textoCp1252) = 0;
    // Speak " " with SVSFPurgeBeforeSpeak: everything queued goes.
    virtual bool purga() = 0;
    // Waits up to ms for the completion event: true when the voice is idle.
    virtual bool esperaOciosa(int ms) = 0;
    // The server behind the voice has gone (died or stopped answering).
    virtual bool perdida() { return false; }
};

using FabricaSapi5 = std::unique_ptr<VozSapi5> (*)();
// Null when the component is not there (no server, no engine).
std::unique_ptr<VozSapi5> criaVozSpeechd();
std::unique_ptr<VozSapi5> criaVozEspeak();

}  // namespace drivers
