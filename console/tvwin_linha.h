// The spoken line editor of the talking console and the key commands it
// carries: reading the word, the field, the time and the date, screen review,
// speed change, clipboard, telephone tones and opening the word under the
// cursor.
#pragma once

#include <string>
#include <string_view>

namespace console {

constexpr int kTamanhoMaximoCampo = 2048;

// Edits texto in place in a field at (coluna, linha) of the text window,
// largura columns wide, holding at most tamanhoMaximo characters. Returns the
// key code that ended editing: 9, 10, 13, 27, 102 (Ctrl+F9 without Alt) or an
// extended code the editor does not handle. On return texto has no trailing
// spaces.
unsigned char editaLinha(std::string& texto, int coluna, int linha, bool editavel, int largura,
                         int tamanhoMaximo);
// editaLinha with the width the window leaves from coluna, keeping the two
// rightmost columns free.
unsigned char editaLinhaAqui(std::string& texto, int coluna, int linha, bool editavel,
                             int tamanhoMaximo);
// Reads one line (at most 255 characters) at the text cursor; Esc blanks what
// was typed and gives an empty text. Ends the window's line.
void leLinha(std::string& texto);

// Opens what the word names: a web address with TEVILA PROG.HTM, a program
// file ("EXE"/"COM") by itself, any other document with TEVILA PROG.<ext>,
// and without a configured program through the desktop's opener. Silent
// when nothing could be started.
void abreEndereco(std::string_view palavra);
// Plays the telephone tones of the digits, "#" and "*" of texto; a comma is a
// one-second pause.
void tocaDTMF(std::string_view texto);

// Whether the text holds a character that is not a consonant letter (then it
// can be said as a word, otherwise it is spelled).
bool naoSoConsoantes(std::string_view texto);

}  // namespace console
