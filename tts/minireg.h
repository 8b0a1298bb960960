// Reads one text value of the registry. There is no registry here: the
// values come from registro.reg in the Windows directory, a file in the text
// format the Windows registry editor exports, so a user moving over can
// export the MBROLA key there and drop the file in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tts {

enum ChaveRaiz : uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
};

// caminho is the key path and the value name joined by "\"; an empty value
// name (a path ending in "\") means the key's default value. True and the
// text when that value exists and is a plain text (REG_SZ). Key and value
// names are compared without regard to case; a name set twice takes its
// last value. Only HKEY_LOCAL_MACHINE is kept in the file.
bool leTextoRegistro(ChaveRaiz raiz, std::string_view caminho, std::string& texto);

// The same lookup over the bytes of a registry file already read: the
// header "Windows Registry Editor Version 5.00" or "REGEDIT4", UTF-16LE
// with its byte-order mark, UTF-8 with one, or CP1252 text.
bool leTextoRegistroConteudo(std::string_view conteudo, ChaveRaiz raiz, std::string_view caminho,
                             std::string& texto);

// The file leTextoRegistro reads (native path).
std::string arquivoRegistro();

}  // namespace tts
