// The sound device layer: a wave output device (open for a PCM format,
// prepare / write / unprepare blocks, reset, close; every finished block is
// posted as MSG_SOM_CONCLUIDO), behind SDL2 audio, null and file backends
// chosen by TEVILA_AUDIO=sdl|null|null:realtime|file:DIR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace plat {

// Results of the device functions, with the values the units compare with.
enum ResultadoSom : int {
    SOM_OK = 0,
    SOM_OCUPADO = 4,          // MMSYSERR_ALLOCATED: every session is in use
    SOM_INVALIDO = 5,         // MMSYSERR_INVALHANDLE
    SOM_SEM_DRIVER = 6,       // MMSYSERR_NODRIVER
    SOM_SEM_MEMORIA = 7,      // MMSYSERR_NOMEM
    SOM_PARAMETRO = 11,       // MMSYSERR_INVALPARAM
    SOM_FORMATO = 32,         // WAVERR_BADFORMAT
    SOM_TOCANDO = 33,         // WAVERR_STILLPLAYING
    SOM_NAO_PREPARADO = 34,   // WAVERR_UNPREPARED
};

struct FormatoPcm {
    uint32_t taxa = 0;    // samples per second
    uint16_t bits = 0;    // 8 (unsigned) or 16 (signed little-endian)
    uint16_t canais = 0;  // 1 or 2
    bool operator==(const FormatoPcm&) const = default;
    uint32_t bytesPorQuadro() const { return uint32_t{canais} * (bits / 8u); }
};

// Formats the device plays: 8 or 16 bits, 1 or 2 channels, 1000 to 400000
// samples per second. Others are refused with SOM_FORMATO.
bool formatoSuportado(const FormatoPcm& f);

// Bits of CabecalhoSom::estado, kept by the layer.
enum EstadoCabecalho : uint32_t {
    CAB_CONCLUIDO = 1,
    CAB_PREPARADO = 2,
    CAB_NA_FILA = 16,
};

// One block handed to the device. The caller owns it and its data, and
// leaves both alone from escreveBloco until the block comes back.
struct CabecalhoSom {
    const uint8_t* dados = nullptr;
    uint32_t tamanho = 0;
    uintptr_t usuario = 0;
    uint32_t estado = 0;
};

// An open device session; the handle that MSG_SOM_CONCLUIDO carries.
struct SaidaSom;

// Opens a session for the format. SOM_OK and the handle, or SOM_FORMATO,
// SOM_OCUPADO (kMaxSessoes sessions are open).
constexpr int kMaxSessoes = 8;
int abreSaidaSom(SaidaSom*& saida, const FormatoPcm& formato);
int preparaCabecalho(SaidaSom* saida, CabecalhoSom* cabecalho);
// Queues a prepared block behind the ones already written. When it has been
// played it is marked done and MSG_SOM_CONCLUIDO (dispositivo = the session,
// cabecalho = the block) is posted, from the sound thread.
int escreveBloco(SaidaSom* saida, CabecalhoSom* cabecalho);
// SOM_TOCANDO while the block is still queued.
int desfazCabecalho(SaidaSom* saida, CabecalhoSom* cabecalho);
// Stops at once: every queued block comes back (done, posted) unplayed.
int reiniciaSaidaSom(SaidaSom* saida);
// SOM_TOCANDO while blocks are queued; otherwise the handle ends.
int fechaSaidaSom(SaidaSom* saida);

// Chooses the backend: "sdl", "null", "null:realtime", "file:DIR" (DIR a
// native path). Without a call, or after one with "", TEVILA_AUDIO decides
// at the next open (sdl when unset). False, and nothing changes, for an
// unknown name or while a session is open.
bool escolheSaidaSom(std::string_view especificacao);

// What the layer has done since the program started, for tests and the
// benchmark.
struct ContagemSom {
    uint64_t sessoes = 0;  // sessions opened
    uint64_t blocos = 0;   // blocks written
    uint64_t bytes = 0;    // their bytes
    int abertas = 0;       // sessions open now
};
ContagemSom contagemSom();

// A WAV image: "RIFF" at 0 (any case), "fmt " at 12, the format chunk's
// size at 16 and its body (channels at +2, rate at +4, bits at +14) from 20,
// then chunks of an 8-byte header until the first "data". False when the
// image is not like that or any size runs past its end; nothing outside
// [imagem, imagem + tamanho) is read.
struct ImagemWav {
    FormatoPcm formato;
    const uint8_t* dados = nullptr;
    std::size_t tamanho = 0;
};
bool analisaWav(const uint8_t* imagem, std::size_t tamanho, ImagemWav& saida);
// The 44-byte header of a plain PCM WAV file holding tamanhoDados bytes.
std::vector<uint8_t> cabecalhoWav(const FormatoPcm& formato, uint32_t tamanhoDados);

// Plays a WAV image in a loop, asynchronously (the keyboard's tone); a loop
// already playing is stopped first. An image analisaWav refuses, or with no
// samples, only stops the loop.
void tocaEmLaco(std::vector<uint8_t> imagemWav);
void paraLaco();

}  // namespace plat
