// The thread's message queue. The window backend turns its native events
// into these messages; the sound thread posts finished blocks; units post
// private numbers to wake a wait. Only the main thread peeks and dispatches.
#pragma once

#include <cstdint>

namespace plat {

// Message numbers. Private numbers that units post (1123, 2980) are used as
// they are and only wake a wait.
enum Mensagem : uint32_t {
    MSG_NENHUMA = 0,
    MSG_TECLA_DESCE = 1,      // key down: tecla = virtual key, mods, sistema
    MSG_TECLA_SOBE = 2,       // key up
    MSG_CARACTERE = 3,        // translated character: tecla = CP1252 code
    MSG_PINTA = 4,            // repaint request
    MSG_TAMANHO = 5,          // window resized: x, y = new client size in pixels
    MSG_FECHA = 6,            // the user closes the window
    MSG_SAI = 7,              // quit the message loop
    MSG_MOUSE_DIREITO_DESCE = 8,
    MSG_MOUSE_DIREITO_SOBE = 9,
    MSG_MOUSE_MOVE = 10,      // x, y = position in the client area
    MSG_GANHA_FOCO = 11,
    MSG_PERDE_FOCO = 12,
    MSG_SOM_CONCLUIDO = 13,   // MM_WOM_DONE: dispositivo, cabecalho
};

// Modifier bits of a key message.
enum Modificador : uint32_t {
    MOD_SHIFT = 1,
    MOD_CTRL = 2,
    MOD_ALT = 4,
};

// Virtual key codes: letters and digits are their upper-case ASCII codes.
enum TeclaVirtual : int32_t {
    VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
    VK_MENU = 18, VK_PAUSE = 19, VK_ESCAPE = 27, VK_SPACE = 32,
    VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
    VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
    VK_INSERT = 45, VK_DELETE = 46,
    VK_CANCEL = 3,  // Ctrl+Break
    VK_F1 = 112, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9,
    VK_F10, VK_F11, VK_F12,
    VK_OUTRA = 255,  // a key with no code of its own here
};

struct Msg {
    uint32_t id = MSG_NENHUMA;
    int32_t tecla = 0;       // virtual key (key messages) or character code
    uint32_t mods = 0;       // Modificador bits held when the message was made
    bool sistema = false;    // a "system" key: pressed with Alt, or F10
    int32_t x = 0, y = 0;    // mouse position or new size
    void* dispositivo = nullptr;  // wave device of MSG_SOM_CONCLUIDO
    void* cabecalho = nullptr;    // its block header
};

// Any thread. Wakes a pending esperaMensagem.
void postaMensagem(const Msg& m);
// Main thread: takes the next pending message (native events are gathered
// first). False when none is pending.
bool pegaMensagem(Msg& m);
// Main thread: blocks until a message is pending, or the timeout passes
// (milliseconds; negative waits for ever).
void esperaMensagem(int timeoutMs = -1);

// A window backend registers itself so that the queue can gather its native
// events and be woken by posts from other threads.
class FonteDeEventos {
public:
    virtual ~FonteDeEventos() = default;
    // Turn every pending native event into messages (postaMensagem); no wait.
    virtual void recolhe() = 0;
    // Wait up to timeoutMs for a native event or acorda(); negative: for ever.
    virtual void aguarda(int timeoutMs) = 0;
    // Any thread: make a pending aguarda return.
    virtual void acorda() = 0;
};
void defineFonteDeEventos(FonteDeEventos* fonte);

}  // namespace plat
