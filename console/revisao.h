// Screen review: exploring what the text window shows, by ear, without
// changing it. The review cursor moves over the 80-column lines of the
// window; characters, words, lines, fields (runs of one colour) and ranges
// are read through the console's speech.
#pragma once

#include <string>

namespace console {

// The last search text; kept from one use of review mode to the next.
extern std::string textoProcurado;

// Runs review mode until Esc; the text cursor returns where it was.
void revisaTela();

// The field around (coluna, linha): the longest run of cells of the
// attribute of that cell holding no field separator. For a separator under
// the cursor the field is empty: primeira = coluna + 1, ultima = coluna - 1.
struct LimitesCampo {
    int primeira;
    int ultima;
};
LimitesCampo limitesDoCampo(int coluna, int linha);

}  // namespace console
